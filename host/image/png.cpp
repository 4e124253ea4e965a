/*
 * Builds and reads PNG bytes in memory, leaving the pixel coding to Qt. Encoding vets the text
 * keys, hangs the texts on a view of the picture and hands that to Qt's writer. Decoding walks the
 * chunks itself before Qt's reader sees the bytes, then takes the texts from the decoded image.
 * Both reset their outputs first and fill them only on success, so a failure leaves them empty,
 * with the reason in error.
 */
#include "host/image/png.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <array>
#include <cstdint>

#include "host/version.h"

namespace host::png {

namespace {

constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Table-driven CRC-32, low bit first. The result is the raw register without the closing
// inversion, so the caller XORs it with 0xFFFFFFFF before comparing; a raw result can be passed
// back as crc to continue over more data.
std::uint32_t Crc32(const unsigned char* data, std::size_t size, std::uint32_t crc = 0xFFFFFFFFu) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return crc;
}

std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Walks the chunks from the signature to IEND.
bool CheckStructure(const QByteArray& bytes, QString& error) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const std::size_t size = static_cast<std::size_t>(bytes.size());
    if (size < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), data)) {
        error = "not a PNG file (no PNG signature)";
        return false;
    }
    // From here at never exceeds size, so the unsigned size - at cannot wrap.
    std::size_t at = kSignature.size();
    bool first = true;
    while (true) {
        // 12 is the least a chunk takes: four bytes each for length, type and checksum. IEND,
        // which has no data, is exactly that long.
        if (size - at < 12) {
            error = "truncated PNG file (it ends before its IEND chunk)";
            return false;
        }
        const std::uint32_t length = BigEndian32(data + at);
        // Subtracting from size, rather than adding length to at, keeps a huge length from
        // overflowing. It must precede the reads below, which trust length to stay inside the
        // buffer.
        if (length > 0x7FFFFFFFu || size - at - 12 < length) {
            error = "truncated PNG file (a chunk runs past the end of the file)";
            return false;
        }
        const unsigned char* type = data + at + 4;
        const std::uint32_t stored = BigEndian32(type + 4 + length);
        // The checksum covers type and data but not the length field, hence 4 + length bytes
        // starting at type.
        if ((Crc32(type, 4 + length) ^ 0xFFFFFFFFu) != stored) {
            error = QString("damaged PNG file (checksum of chunk %1 is wrong)")
                        .arg(QString::fromLatin1(reinterpret_cast<const char*>(type), 4));
            return false;
        }
        const QByteArray name(reinterpret_cast<const char*>(type), 4);
        if (first && name != "IHDR") {
            error = "damaged PNG file (it does not begin with IHDR)";
            return false;
        }
        first = false;
        // An IHDR with 13 data bytes moves at from 8 to 33. Bytes after IEND are not looked at.
        at += 12 + length;
        if (name == "IEND") return true;
    }
}

bool KeyAllowed(const QString& key) {
    if (key.isEmpty() || key.size() > 79 || key.front() == ' ' || key.back() == ' ' || key.contains("  "))
        return false;
    for (QChar c : key) {
        const ushort u = c.unicode();
        // Refuses control characters, line breaks included, and 0x7F to 0xA0, which takes in the
        // no-break space.
        if (u > 0xFF || u < 0x20 || (u > 0x7E && u < 0xA1)) return false;
    }
    return true;
}

}  // namespace

QDateTime CreationTime() {
    const QByteArray fixed = qgetenv("SOURCE_DATE_EPOCH");
    if (!fixed.isEmpty()) {
        bool ok = false;
        const qlonglong seconds = fixed.toLongLong(&ok);
        // toLongLong also accepts a sign or surrounding blanks, so "+5" would parse; the digit
        // test refuses it, while ok catches numbers too large for 64 bits.
        const bool digitsOnly =
            std::all_of(fixed.begin(), fixed.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (ok && digitsOnly) return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    }
    QDateTime now = QDateTime::currentDateTimeUtc();
    // Drops the milliseconds, so the clock gives whole seconds just as the variable does.
    return now.addMSecs(-now.time().msec());
}

Texts Provenance(const QString& program, const QDateTime& created) {
    return {{"Software", program + " " + QString::fromLatin1(host::kVersion)},
            {"Creation Time", created.toUTC().toString(Qt::ISODate)}};
}

bool Encode(const QImage& image, const Texts& text, QByteArray& png, QString& error, int quality) {
    png.clear();
    if (image.isNull()) {
        error = "no picture to write";
        return false;
    }
    // Keys are checked before any encoding; one bad key refuses the whole picture.
    for (const Text& t : text) {
        if (!KeyAllowed(t.key)) {
            error = "'" + t.key + "' cannot be a PNG text key";
            return false;
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Texts go on the image, not the writer: the writer would fold line breaks
    // and runs of blanks. A view of the pixels without the image's own texts.
    QImage tagged(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format());
    // A view built from raw pixels has no palette, so an indexed image would lose its colours
    // without this.
    tagged.setColorTable(image.colorTable());
    // If a key occurs twice, the later value replaces the earlier.
    for (const Text& t : text) tagged.setText(t.key, t.value);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(quality);
    if (!writer.write(tagged)) {
        error = "cannot encode the PNG: " + writer.errorString();
        return false;
    }
    png = std::move(bytes);
    return true;
}

bool Decode(const QByteArray& bytes, QImage& image, std::map<QString, QString>& text, QString& error) {
    image = QImage();
    text.clear();
    if (!CheckStructure(bytes, error)) return false;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // Decoded into a local, so a read that fails partway leaves the caller's image null.
    QImage pixels;
    if (!reader.read(&pixels)) {
        error = "cannot decode the PNG: " + reader.errorString();
        return false;
    }
    // The decoded image holds the texts as written; the reader's own list
    // would fold blanks and rename keys that contain one.
    for (const QString& key : pixels.textKeys()) text[key] = pixels.text(key);
    image = std::move(pixels);
    return true;
}

}  // namespace host::png
