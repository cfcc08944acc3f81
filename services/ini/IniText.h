#pragma once
// The text of a configuration file: its bytes decoded the way the platform's profile
// functions read them, plus the one liberty we take, UTF-8 without a byte-order mark.

#include <QByteArrayView>
#include <QString>

namespace services {

// Only this much of a larger file is read: a configuration file is a few kilobytes, and the
// download refuses one above a megabyte.
inline constexpr qint64 kMaxIniBytes = 4 * 1024 * 1024;

// The file's text:
// - a UTF-16 byte-order mark (FF FE little-endian, FE FF big-endian) makes it UTF-16; a lone
//   last byte is the character of its own number, unpaired surrogates are kept as they are;
// - the UTF-8 mark (EF BB BF) makes it UTF-8, with U+FFFD for what is not UTF-8;
// - otherwise valid UTF-8 is read as UTF-8 (the one liberty);
// - anything else is Windows code page 1252, byte by byte.
// `cut` says the bytes are the start of a longer file: a multi-byte UTF-8 character that the
// cut split at the very end does not turn the whole text into code page 1252.
QString decodeIniText(QByteArrayView bytes, bool cut = false);

// The character that code page 1252 gives a byte. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) read as the code point of the same number, as
// the platform's conversion does.
char16_t windows1252ToUnicode(unsigned char byte);

}  // namespace services
