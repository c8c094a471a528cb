// The program's windows on a real X server, as window managers and docks read them: the class
// in WM_CLASS is the ASCII "liras-d7" of the desktop entry, the caption stays Russian. The
// program runs on an X server of the test's own (Xvfb), with no window manager, from its first
// start: splash, guide and main window all appear.
#include "tests/app/programrun.h"

#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
template<typename T>
using Reply = std::unique_ptr<T, FreeReply>;

struct SeenWindow
{
    QByteArray wmClass; // instance and class, each ended by a zero byte
    QString name;       // _NET_WM_NAME
};

// A connection to an X server and what it tells of its top-level windows.
class XServer
{
public:
    explicit XServer(const QByteArray &display) : m_connection(xcb_connect(display.constData(), nullptr)) {}
    ~XServer() { xcb_disconnect(m_connection); }

    bool isConnected() const { return !xcb_connection_has_error(m_connection); }

    // The mapped top-level windows by their ids.
    QMap<xcb_window_t, SeenWindow> shownWindows()
    {
        QMap<xcb_window_t, SeenWindow> shown;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, root), nullptr));
        if (!tree)
            return shown;
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
                m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr));
            if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
                continue;
            shown.insert(children[i], {property(children[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING),
                                       QString::fromUtf8(property(children[i], atom("_NET_WM_NAME"),
                                                                  atom("UTF8_STRING")))});
        }
        return shown;
    }

private:
    xcb_atom_t atom(const char *name)
    {
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, false, uint16_t(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    QByteArray property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
    {
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, false, window, name, type, 0, 1024), nullptr));
        if (!reply || reply->format != 8)
            return {};
        return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    }

    xcb_connection_t *m_connection;
};

} // namespace

class TestWindowClass : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyWindowHasTheAsciiClass();

private:
    QProcess m_server;
    QByteArray m_display;
};

void TestWindowClass::initTestCase()
{
    const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
    if (xvfb.isEmpty())
        QSKIP("Xvfb is not installed (Debian: xvfb): no X server to show the windows on.");
    // The server picks a free display and writes its number to standard output.
    m_server.start(xvfb, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1280x800x24"_s, u"-nolisten"_s, u"tcp"_s});
    QVERIFY(m_server.waitForStarted());
    QVERIFY(QTest::qWaitFor([this] { return m_server.canReadLine(); }, 20000));
    m_display = ':' + m_server.readLine().trimmed();
    QVERIFY2(m_display.size() > 1, m_display.constData());
}

void TestWindowClass::cleanupTestCase()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        m_server.waitForFinished();
    }
}

void TestWindowClass::everyWindowHasTheAsciiClass()
{
    XServer server(m_display);
    QVERIFY(server.isConnected());
    QTemporaryDir settings; // a first start, so the guide opens after the splash
    QVERIFY(settings.isValid());
    QProcessEnvironment environment = withoutDisplay();
    environment.insert(u"DISPLAY"_s, QString::fromLatin1(m_display));
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.insert(u"XDG_CONFIG_HOME"_s, settings.path());
    QProcess program;
    program.setProcessEnvironment(environment);
    const QString executable = qEnvironmentVariable("LIRAS_EXECUTABLE");
    program.setWorkingDirectory(QFileInfo(executable).absolutePath());
    program.start(executable, {exampleArchive(u"archive_individual.csv"_s)});
    QVERIFY(program.waitForStarted());

    // Every window shown, from the splash on, until the main window and the guide are up.
    QMap<xcb_window_t, SeenWindow> seen;
    const auto mainAndGuideShown = [&] {
        const QMap<xcb_window_t, SeenWindow> shown = server.shownWindows();
        seen.insert(shown);
        int shownNow = 0;
        for (const SeenWindow &window : shown)
            shownNow += window.name == u"ЛИРАС-Д7"_s || window.name == u" "_s;
        return shownNow >= 2 && program.state() == QProcess::Running;
    };
    const bool up = QTest::qWaitFor(mainAndGuideShown, 30000);
    program.kill();
    program.waitForFinished();
    QVERIFY2(up, program.readAllStandardError().constData());

    QVERIFY2(seen.size() >= 3, qPrintable(u"%1 windows seen"_s.arg(seen.size())));
    for (const SeenWindow &window : std::as_const(seen))
        QCOMPARE(window.wmClass, QByteArray("liras-d7\0liras-d7\0", 18));
    const auto isMain = [](const SeenWindow &window) { return window.name == u"ЛИРАС-Д7"_s; };
    QVERIFY(std::any_of(seen.cbegin(), seen.cend(), isMain));
}

QTEST_GUILESS_MAIN(TestWindowClass)
#include "tst_windowclass.moc"
