#pragma once
// PNG files that say where they came from: the picture plus text chunks
// (Software, Creation Time and whatever a program needs to make it again),
// encoded to bytes in memory so that the caller decides where they go.

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <map>
#include <vector>

namespace host::png {

// One text chunk. Keys are 1 to 79 printable Latin-1 characters without
// leading, trailing or doubled spaces; values may be any text.
struct Text {
    QString key;
    QString value;
};
using Texts = std::vector<Text>;

// The moment a picture is made: the environment variable SOURCE_DATE_EPOCH
// (whole seconds since 1970 UTC, the reproducible-builds convention) when it
// holds such a number, so that two runs can give identical bytes; otherwise
// the clock. A value that is not a whole number of seconds is ignored.
QDateTime CreationTime();

// Software ("program version") and Creation Time (ISO 8601, UTC), the two
// chunks every picture of these programs carries first.
Texts Provenance(const QString& program, const QDateTime& created);

// Encodes the image with its text chunks (keys in sorted order, short values
// as tEXt, long ones compressed). False with a message when a key is not
// allowed or the encoder fails; png is then empty. quality is that of Qt's
// PNG writer: 0 compresses hardest and slowest, 100 not at all, -1 is its
// default (zlib's default level); every setting keeps every pixel.
bool Encode(const QImage& image, const Texts& text, QByteArray& png, QString& error, int quality = -1);

// Decodes a whole PNG: the signature, every chunk's length and checksum and
// the closing IEND are checked first, so a truncated or damaged file is
// refused instead of half read. False with a message naming the problem.
bool Decode(const QByteArray& bytes, QImage& image, std::map<QString, QString>& text, QString& error);

}  // namespace host::png
