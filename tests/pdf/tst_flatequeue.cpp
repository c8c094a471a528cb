// Streams compressed on the second thread come back in the order they went in, each with the
// bytes it has when compressed alone, however the two threads share the work.

#include "pdf/flatequeue.h"
#include "pdf/pdfobjectwriter.h"

#include <QTest>

#include <string>
#include <vector>

namespace {

// Content-stream-like text of varied length, from empty to a few hundred kilobytes.
std::string streamData(int index)
{
    std::string data;
    const int lines = (index * 7919) % 5000;
    for (int i = 0; i < lines; ++i)
        data += "BT 1 0 0 1 " + std::to_string(i * index % 842) + ' ' + std::to_string(i % 595) + " Tm (" +
                std::to_string(index * 31 + i) + ") Tj ET\n";
    return data;
}

QByteArray alone(const std::string &data)
{
    QByteArray out;
    if (!compressFlate(QByteArrayView(data.data(), qsizetype(data.size())), out))
        return QByteArray("failed");
    return out;
}

} // namespace

class TestFlateQueue : public QObject
{
    Q_OBJECT

private slots:
    void streamsComeBackInOrderAsCompressedAlone_data();
    void streamsComeBackInOrderAsCompressedAlone();
};

void TestFlateQueue::streamsComeBackInOrderAsCompressedAlone_data()
{
    QTest::addColumn<int>("ahead"); // streams pushed before the oldest is taken
    QTest::newRow("taken at once: the taker compresses") << 0;
    QTest::newRow("one ahead") << 1;
    QTest::newRow("many ahead: the thread compresses") << 16;
}

void TestFlateQueue::streamsComeBackInOrderAsCompressedAlone()
{
    QFETCH(int, ahead);
    constexpr int kStreams = 60;
    std::vector<QByteArray> expected;
    for (int i = 0; i < kStreams; ++i)
        expected.push_back(alone(streamData(i)));

    FlateQueue queue;
    std::vector<int> tags;
    std::vector<QByteArray> got;
    const auto take = [&] {
        FlateQueue::Stream s = queue.takeFront();
        QVERIFY(s.ok);
        tags.push_back(s.tag);
        got.push_back(std::move(s.compressed));
    };
    for (int i = 0; i < kStreams; ++i) {
        queue.push(1000 + i, streamData(i));
        while (queue.size() > std::size_t(ahead))
            take();
    }
    while (queue.size() > 0)
        take();

    QCOMPARE(int(tags.size()), kStreams);
    for (int i = 0; i < kStreams; ++i) {
        QCOMPARE(tags[std::size_t(i)], 1000 + i);
        QCOMPARE(got[std::size_t(i)], expected[std::size_t(i)]);
    }
}

QTEST_APPLESS_MAIN(TestFlateQueue)
#include "tst_flatequeue.moc"
