// The property bag: keys without regard to case, defaults that suppress writing, and a stored
// form that gives back every kind of value.
#include "controls/button/PropertyBag.h"

#include <QBuffer>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage sampleImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(x * 13 % 256, y * 29 % 256, (x + y) % 256, 255));
    return image;
}

QByteArray encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

}  // namespace

TEST(PropertyBag, KeysMatchWithoutRegardToCase)
{
    PropertyBag bag;
    bag.WriteColour("cBHover", 0x00FFFFFF, std::nullopt);
    EXPECT_EQ(bag.ReadColour("cbhover", 0), 0x00FFFFFFu);
    EXPECT_EQ(bag.ReadColour("CBHOVER", 0), 0x00FFFFFFu);
    // A later write in another case replaces the value and keeps one entry.
    bag.WriteColour("cbhover", 0x00000001, std::nullopt);
    EXPECT_EQ(bag.entries().size(), 1u);
    EXPECT_EQ(bag.ReadColour("cBHover", 0), 1u);
}

TEST(PropertyBag, DefaultsSuppressWritingAndFillAbsentKeys)
{
    PropertyBag bag;
    bag.WriteInteger("CapAlign", 2, 2);
    bag.WriteBoolean("Focus", true, true);
    bag.WriteColour("cFore", 0x80000012, 0x80000012u);
    bag.WriteShort("ImgSize", 16, 16);
    bag.WriteString("Caption", "", QString());
    EXPECT_TRUE(bag.isEmpty()) << bag.keys().join(",").toStdString();

    EXPECT_EQ(bag.ReadInteger("CapAlign", 2), 2);
    EXPECT_TRUE(bag.ReadBoolean("Focus", true));
    EXPECT_EQ(bag.ReadShort("ImgSize", 16), 16);
    EXPECT_FALSE(bag.ReadFont("Font").has_value());
    EXPECT_TRUE(bag.ReadPicture("Image").isNull());

    // No default: always written, and numeric equality ignores the width.
    bag.WriteInteger("Mode", 0, std::nullopt);
    bag.WriteBoolean("Value", false, std::nullopt);
    bag.WriteShort("ImgSize", 0, 16);
    EXPECT_EQ(bag.keys(), (QStringList{"Mode", "Value", "ImgSize"}));
    // A Boolean reads as -1 or 0 when asked for a number.
    bag.WriteBoolean("Enabled", true, std::nullopt);
    EXPECT_EQ(bag.ReadInteger("Enabled", 5), -1);
}

TEST(PropertyBag, StoredFormRoundTripsEveryKind)
{
    QFont font("Arial");
    font.setPointSizeF(9.75);
    font.setWeight(QFont::Bold);
    font.setItalic(true);
    font.setUnderline(true);

    const QImage image = sampleImage(20, 12);
    const StoredPicture png = StoredPicture::fromFileData(encode(image, "png"));
    const StoredPicture jpeg = StoredPicture::fromFileData(encode(image, "jpeg"));
    const StoredPicture icon = StoredPicture::fromFileData(encode(sampleImage(16, 16), "ico"));
    ASSERT_FALSE(png.isNull());
    ASSERT_FALSE(jpeg.isNull());
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.isIcon);
    EXPECT_FALSE(jpeg.isIcon);
    StoredPicture decodedOnly;  // a picture with no file behind it keeps its pixels
    decodedOnly.image = image;

    PropertyBag bag;
    bag.WriteString("Caption", QString::fromUtf8("Più && \"virgolette\" || a capo"), QString());
    bag.WriteInteger("CapAlign", 0, 2);
    bag.WriteInteger("BackStyle", -2147483647 - 1, 0);
    bag.WriteShort("ImgSize", -32768, 16);
    bag.WriteShort("mPointer", 99, 0);
    bag.WriteBoolean("Value", true, std::nullopt);
    bag.WriteBoolean("Focus", false, true);
    bag.WriteColour("cGradient", 0x8000000F, 0);
    bag.WriteColour("cBack", 0x003F8300, std::nullopt);
    bag.WriteColour("cFore", 0xFFFFFFFF, 0x80000012u);
    bag.WriteFont("Font", font);
    bag.WritePicture("Image", png);
    bag.WritePicture("JpegImage", jpeg);
    bag.WritePicture("mIcon", icon);
    bag.WritePicture("Plain", decodedOnly);

    QString error;
    const auto back = PropertyBag::fromStoredForm(bag.toStoredForm(), &error);
    ASSERT_TRUE(back.has_value()) << error.toStdString();
    EXPECT_TRUE(*back == bag);
    EXPECT_EQ(back->keys(), bag.keys());
    EXPECT_EQ(back->ReadInteger("BackStyle", 0), -2147483647 - 1);
    EXPECT_EQ(back->ReadShort("ImgSize", 16), -32768);
    EXPECT_EQ(back->ReadColour("cGradient", 0), 0x8000000Fu);
    EXPECT_EQ(back->ReadColour("cFore", 0), 0xFFFFFFFFu);
    const QFont f = *back->ReadFont("Font");
    EXPECT_EQ(f.family(), "Arial");
    EXPECT_DOUBLE_EQ(f.pointSizeF(), 9.75);
    EXPECT_EQ(f.weight(), QFont::Bold);
    EXPECT_TRUE(f.italic());
    EXPECT_TRUE(f.underline());
    EXPECT_FALSE(f.strikeOut());
    EXPECT_EQ(back->ReadPicture("JpegImage").image, jpeg.image);
    EXPECT_EQ(back->ReadPicture("JpegImage").fileData, jpeg.fileData);  // not re-encoded
    EXPECT_TRUE(back->ReadPicture("mIcon").isIcon);
    EXPECT_EQ(back->ReadPicture("Plain").image.convertToFormat(QImage::Format_ARGB32), image);
    // And a second pass gives the same text.
    EXPECT_EQ(back->toStoredForm(), bag.toStoredForm());
}

TEST(PropertyBag, MalformedStoredFormsAreRefused)
{
    struct Row {
        const char* name;
        const char* text;
    };
    const Row rows[] = {
        {"not json", "{"},
        {"not a list", "{\"key\":\"a\"}"},
        {"entry without key", "[{\"type\":\"integer\",\"value\":1}]"},
        {"unknown type", "[{\"key\":\"a\",\"type\":\"double\",\"value\":1}]"},
        {"integer out of range", "[{\"key\":\"a\",\"type\":\"integer\",\"value\":4294967296}]"},
        {"short out of range", "[{\"key\":\"a\",\"type\":\"short\",\"value\":32768}]"},
        {"fractional integer", "[{\"key\":\"a\",\"type\":\"integer\",\"value\":1.5}]"},
        {"colour text", "[{\"key\":\"a\",\"type\":\"colour\",\"value\":\"green\"}]"},
        {"font without size", "[{\"key\":\"a\",\"type\":\"font\",\"value\":{\"family\":\"Arial\"}}]"},
        {"picture not base64", "[{\"key\":\"a\",\"type\":\"picture\",\"value\":{\"data\":\"@@@\"}}]"},
        {"picture not an image", "[{\"key\":\"a\",\"type\":\"picture\",\"value\":{\"data\":\"aGVsbG8=\"}}]"},
        {"string not text", "[{\"key\":\"a\",\"type\":\"string\",\"value\":5}]"},
        // Numbers beyond every integer width are values of the wrong kind, not a cast.
        {"integer 1e300", "[{\"key\":\"a\",\"type\":\"integer\",\"value\":1e300}]"},
        {"short -1e300", "[{\"key\":\"a\",\"type\":\"short\",\"value\":-1e300}]"},
        {"boolean 1e300", "[{\"key\":\"a\",\"type\":\"boolean\",\"value\":1e300}]"},
        {"colour 1e300", "[{\"key\":\"cBack\",\"type\":\"colour\",\"value\":1e300}]"},
        {"colour 2^63", "[{\"key\":\"cBack\",\"type\":\"colour\",\"value\":9223372036854775808}]"},
        {"colour 2^32", "[{\"key\":\"cBack\",\"type\":\"colour\",\"value\":4294967296}]"},
    };
    for (const Row& row : rows) {
        QString error;
        EXPECT_FALSE(PropertyBag::fromStoredForm(row.text, &error).has_value()) << row.name;
        EXPECT_FALSE(error.isEmpty()) << row.name;
    }
    // Colours may be written as hex text or as signed or unsigned numbers.
    const auto ok = PropertyBag::fromStoredForm(
        "[{\"key\":\"a\",\"type\":\"colour\",\"value\":\"0x8000000F\"},"
        "{\"key\":\"b\",\"type\":\"colour\",\"value\":-2147483633},"
        "{\"key\":\"c\",\"type\":\"boolean\",\"value\":-1}]");
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->ReadColour("a", 0), 0x8000000Fu);
    EXPECT_EQ(ok->ReadColour("b", 0), 0x8000000Fu);
    EXPECT_TRUE(ok->ReadBoolean("c", false));
}

TEST(PropertyBag, PicturesTooLargeForAButtonAreRefusedBeforeDecoding)
{
    // Bitmap headers claiming 5000 x 5000 pixels (100 MB decoded) or 16 x 524300 pixels (32 MB,
    // slow to store again) with no pixels behind them.
    QByteArray bmp(54, '\0');
    auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, 5000);
    put32(22, 5000);
    bmp[26] = 1;
    bmp[28] = 24;
    EXPECT_TRUE(StoredPicture::fromFileData(bmp, "bmp").isNull());
    EXPECT_TRUE(StoredPicture::fromFileData(bmp).isNull());
    put32(18, 16);
    put32(22, 524300);
    EXPECT_TRUE(StoredPicture::fromFileData(bmp, "bmp").isNull());

    // An 8 x 8 PNG whose text chunk declares 512 MB, with 20 bytes behind it: the PNG library
    // would allocate the declared length before finding the file short.
    QByteArray png = encode(sampleImage(8, 8), "png");
    ASSERT_FALSE(StoredPicture::fromFileData(png).isNull());
    const qsizetype iend = png.size() - 12;
    png.insert(iend, QByteArray("\x20\x00\x00\x25tEXtdate:modify\x00" "2026-12-", 8 + 20));
    EXPECT_TRUE(StoredPicture::fromFileData(png, "png").isNull());

    // A picture of an ordinary size still loads.
    EXPECT_FALSE(StoredPicture::fromFileData(encode(sampleImage(64, 64), "bmp")).isNull());
}
