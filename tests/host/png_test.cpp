// PNG bytes with text chunks: what goes in comes out, the bytes depend only
// on what goes in, and damaged files are refused whole.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "host/image/png.h"

namespace {

// Red grows with x and green with y, so no two pixels are alike and a shifted or swapped one shows
// up.
QImage Sample() {
    QImage image(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) image.setPixel(x, y, qRgb(x * 30, y * 50, (x * y) % 256));
    return image;
}

// The values cover different ways of storing text: the long one has 208 characters, and the euro
// sign has no Latin-1 code, so it does not fit a plain tEXt chunk.
const host::png::Texts kTexts = {
    {"Software", "weaver 9.9"},
    {"Creation Time", "2026-01-02T03:04:05Z"},
    {"Long", QString("Family=2,FormulaRoll=12.5,").repeated(8)},  // compressed: longer than 40
    {"Unicode", QString::fromUtf8("ü€ and a line\nbreak")},
};

TEST(Png, PixelsAndTextsComeBackAsTheyWentInAtEveryCompression) {
    QByteArray bytes;
    QString error;
    for (int quality : {-1, 0, 60, 100}) {
        SCOPED_TRACE(testing::Message() << "quality " << quality);
        ASSERT_TRUE(host::png::Encode(Sample(), kTexts, bytes, error, quality)) << error.toStdString();
        QImage image;
        std::map<QString, QString> text;
        ASSERT_TRUE(host::png::Decode(bytes, image, text, error)) << error.toStdString();
        // QImage equality also compares the pixel format, so the decoded image is converted first.
        EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), Sample());
        // The size is checked before the loop because indexing the map adds an empty entry for a
        // missing key.
        ASSERT_EQ(text.size(), kTexts.size());
        for (const auto& t : kTexts) EXPECT_EQ(text[t.key], t.value) << t.key.toStdString();
    }
    QByteArray stored;
    ASSERT_TRUE(host::png::Encode(Sample(), kTexts, stored, error, 100));
    ASSERT_TRUE(host::png::Encode(Sample(), kTexts, bytes, error));
    EXPECT_GT(stored.size(), bytes.size()) << "quality 100 leaves the pixels uncompressed";

    QByteArray again;
    ASSERT_TRUE(host::png::Encode(Sample(), kTexts, again, error));
    EXPECT_EQ(again, bytes) << "the same picture and text give the same bytes";
}

TEST(Png, KeysThePngFormatForbidsAreRefused) {
    // PNG keywords are 1 to 79 Latin-1 characters with no leading, trailing or doubled spaces; the
    // row of k's is one too long.
    for (const QString& key : {QString(""), QString(" lead"), QString("trail "), QString("two  spaces"),
                              QString(80, 'k'), QString::fromUtf8("€uro")}) {
        QByteArray bytes;
        QString error;
        EXPECT_FALSE(host::png::Encode(Sample(), {{key, "v"}}, bytes, error)) << key.toStdString();
        EXPECT_TRUE(bytes.isEmpty());
    }
}

TEST(Png, DamagedFilesAreRefusedNamingTheProblem) {
    QByteArray good;
    QString error;
    ASSERT_TRUE(host::png::Encode(Sample(), kTexts, good, error));
    QByteArray flipped = good;
    // Flips a single bit, a change that a CRC-32 always detects.
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x10);
    const struct {
        QByteArray bytes;
        const char* named;
    } cases[] = {
        {QByteArray(), "not a PNG"},
        {QByteArray("GIF89a and more bytes than a signature"), "not a PNG"},
        {good.left(8), "truncated"},
        {good.left(40), "truncated"},
        {good.left(good.size() / 2), "truncated"},
        {good.left(good.size() - 1), "truncated"},  // IEND cut short
        {good.left(good.size() - 12), "truncated"},  // no IEND at all
        {flipped, "checksum"},
    };
    // The cuts fall at different places. Eight bytes are the signature alone; 40 are the
    // signature, the 25-byte IHDR chunk and 7 bytes of the next chunk, too few for its length and
    // type. IEND takes 12 bytes: length, type and checksum, with no data.
    for (const auto& c : cases) {
        QImage image;
        std::map<QString, QString> text;
        EXPECT_FALSE(host::png::Decode(c.bytes, image, text, error)) << c.named;
        EXPECT_TRUE(error.contains(c.named)) << error.toStdString();
        // A refused file must leave both outputs empty, with no half-read picture or texts.
        EXPECT_TRUE(image.isNull());
        EXPECT_TRUE(text.empty());
    }
}

TEST(Png, CreationTimeIsFixedBySourceDateEpoch) {
    ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    const QDateTime fixed = host::png::CreationTime();
    const host::png::Texts p = host::png::Provenance("weaver-render", fixed);
    // The position matters as well as the key: the program's name comes first and the time second.
    EXPECT_EQ(p[1].key, "Creation Time");
    EXPECT_EQ(p[1].value, "2023-11-14T22:13:20Z");
    EXPECT_TRUE(p[0].value.startsWith("weaver-render "));

    ::setenv("SOURCE_DATE_EPOCH", "17e8", 1);  // not whole seconds: the clock
    // The second of slack allows for a creation time cut to whole seconds.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const QDateTime now = host::png::CreationTime();
    ::unsetenv("SOURCE_DATE_EPOCH");
    // Read as a floating-point number, 17e8 would be the same 1700000000 as above, so a lenient
    // parse would give 2023 and fail here.
    EXPECT_GE(now, before);
    EXPECT_LE(now, QDateTime::currentDateTimeUtc());
}

}  // namespace
