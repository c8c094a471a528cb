// Reading a GIF's frame delays and loop count from its blocks.
#include "giffixture.h"

#include "guide/gifstructure.h"
#include "platform/apperror.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Used only to build fixture GIFs through giffixture::solidFrames.
const QList<QRgb> kPalette = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};

// A GIF with no global table whose blocks are given raw, for layouts the fixture writer
// does not make.
QByteArray rawGif(const char *version, const QByteArray &blocks)
{
    // The version is copied as given, so the signature cases can write invalid ones such as
    // "GIF90a" or lower case.
    QByteArray out(version);
    out.append("\x01\x00\x01\x00\x00\x00\x00", 7);
    out.append(blocks);
    return out;
}

// One 1 × 1 image: descriptor, optional local table of 2 colours, one pixel of LZW data.
QByteArray rawImage(bool localTable)
{
    QByteArray image(",\x00\x00\x00\x00\x01\x00\x01\x00", 9);
    // The flag byte announces the local table only when one follows.
    image.append(localTable ? '\x80' : '\x00');
    if (localTable)
        image.append("\xFF\x00\x00\x00\x00\xFF", 6);
    image.append("\x02\x02\x44\x01\x00", 5); // code size 2: clear, 0, end
    return image;
}

QByteArray controlExtension(int delayUnits)
{
    QByteArray block("\x21\xF9\x04\x00", 4);
    // The delay goes low byte first: 300 units would be written as 0x2C and then 0x01.
    block.append(char(delayUnits & 0xFF));
    block.append(char(delayUnits >> 8));
    block.append("\x00\x00", 2);
    return block;
}

QByteArray sourceFile(const QString &relativePath)
{
    // Assets are read from the source tree named by LIRAS_SOURCE_DIR; a missing file ends the
    // whole run through qFatal.
    QFile file(qEnvironmentVariable("LIRAS_SOURCE_DIR") + u'/' + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture missing");
    return file.readAll();
}

} // namespace

class TestGifStructure : public QObject
{
    Q_OBJECT

private slots:
    void readsDelaysAndLoopCount_data();
    void readsDelaysAndLoopCount();
    void rejectsOtherSignatures_data();
    void rejectsOtherSignatures();
    void agreesWithTheImageReaderOnTheAssets_data();
    void agreesWithTheImageReaderOnTheAssets();
};

void TestGifStructure::readsDelaysAndLoopCount_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("delays");
    QTest::addColumn<std::optional<int>>("loopCount");

    using giffixture::solidFrames;
    // Delays come back as stored, not clamped as the player clamps them: 0, 1 and 2000 are
    // unchanged.
    QTest::newRow("three frames, twice") << solidFrames(kPalette, {0, 1, 2000}, 2) << QList<int>{0, 1, 2000}
                                         << std::optional<int>(2);
    QTest::newRow("loop without end") << solidFrames(kPalette, {5, 7}, 0) << QList<int>{5, 7} << std::optional<int>(0);
    // 65535, the largest 16-bit value, survives.
    QTest::newRow("no looping extension") << solidFrames(kPalette, {65535}, std::nullopt) << QList<int>{65535}
                                          << std::optional<int>();
    // Without a control extension an image's delay reads 0.
    QTest::newRow("GIF87a without extensions") << rawGif("GIF87a", rawImage(false) + ';') << QList<int>{0}
                                               << std::optional<int>();
    // The second image has no control extension of its own, so it reads 0, not 7.
    QTest::newRow("control extension governs the next image only")
        << rawGif("GIF89a", controlExtension(7) + rawImage(false) + rawImage(false) + ';') << QList<int>{7, 0}
        << std::optional<int>();
    // A comment block and a local colour table are stepped over without adding frames.
    QTest::newRow("local colour table and comment")
        << rawGif("GIF89a", QByteArray("\x21\xFE\x03" "abc" "\x00", 7) + controlExtension(9) + rawImage(true) + ';')
        << QList<int>{9} << std::optional<int>();
    // An application extension of another name sets no loop count.
    QTest::newRow("another application's extension")
        << rawGif("GIF89a", QByteArray("\x21\xFF\x0BXMP DataXMP\x03\x01\x05\x00\x00", 19) + rawImage(false) + ';')
        << QList<int>{0} << std::optional<int>();
    // The looping extension is read wherever it sits, here after the last image.
    QTest::newRow("looping extension after the images")
        << rawGif("GIF89a", controlExtension(4) + rawImage(false)
                                + QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x03\x00\x00", 19) + ';')
        << QList<int>{4} << std::optional<int>(3);

    const QByteArray two = solidFrames(kPalette, {3, 4}, 1);
    // Dropping the last 4 bytes removes the trailer and part of the second image's data; both
    // frames are still counted.
    QTest::newRow("cut inside the second image's data") << two.left(two.size() - 4) << QList<int>{3, 4}
                                                        << std::optional<int>(1);
    const qsizetype secondImage = two.lastIndexOf(',');
    // secondImage + 4 keeps only the ',' and 3 descriptor bytes, so the second image is not
    // counted.
    QTest::newRow("cut inside the second image descriptor") << two.left(secondImage + 4) << QList<int>{3}
                                                            << std::optional<int>(1);
    // Nine bytes end inside the screen descriptor: no frames, no loop count and no error.
    QTest::newRow("cut inside the screen descriptor") << two.left(9) << QList<int>{} << std::optional<int>();
    // A file ending without ';' still reads in full.
    QTest::newRow("no trailer") << two.left(two.size() - 1) << QList<int>{3, 4} << std::optional<int>(1);
}

void TestGifStructure::readsDelaysAndLoopCount()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, delays);
    QFETCH(std::optional<int>, loopCount);

    const GifStructure structure = readGifStructure(bytes);
    QCOMPARE(structure.delayUnits, delays);
    QCOMPARE(structure.loopCount, loopCount);
}

void TestGifStructure::rejectsOtherSignatures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Each of these must raise the same signature error: other formats, empty input, a signature
    // cut short, an unknown version and lower case.
    QTest::newRow("PNG") << QByteArray("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16);
    QTest::newRow("JPEG") << QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("signature cut short") << QByteArray("GIF8");
    QTest::newRow("unknown version") << rawGif("GIF90a", rawImage(false) + ';');
    QTest::newRow("lower case") << rawGif("gif89a", rawImage(false) + ';');
}

void TestGifStructure::rejectsOtherSignatures()
{
    QFETCH(QByteArray, bytes);
    try {
        readGifStructure(bytes);
        // Reached only when no error was thrown.
        QFAIL("no error raised");
    } catch (const AppError &error) {
        QCOMPARE(error.userText(), u"Invalid GIF signature"_s);
    }
}

// The program's own animations are made by a different writer than the fixtures above,
// so they check the walker against the frames Qt's reader finds.
void TestGifStructure::agreesWithTheImageReaderOnTheAssets_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QList<int>>("delays");
    QTest::newRow("conn.gmm") << u"assets/guide/conn.gmm"_s << QList<int>{15, 15, 15, 15, 15, 120};
    QTest::newRow("power.gmm") << u"assets/guide/power.gmm"_s << QList<int>{40, 12, 12, 12, 25, 15, 150};
    QTest::newRow("open.gmm") << u"assets/guide/open.gmm"_s << QList<int>{12, 12, 12, 30, 40, 20, 200};
}

void TestGifStructure::agreesWithTheImageReaderOnTheAssets()
{
    QFETCH(QString, path);
    QFETCH(QList<int>, delays);

    const QByteArray bytes = sourceFile(path);
    const GifStructure structure = readGifStructure(bytes);
    QCOMPARE(structure.delayUnits, delays);
    // All three assets loop without end.
    QCOMPARE(structure.loopCount, std::optional<int>(0));

    // QBuffer needs a non-const array, hence the copy.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    // Qt's reader must find exactly as many images as the walker found delays.
    QCOMPARE(reader.imageCount(), int(delays.size()));
}

QTEST_GUILESS_MAIN(TestGifStructure)
#include "tst_gifstructure.moc"
