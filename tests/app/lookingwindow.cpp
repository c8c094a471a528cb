// The main window looking for the instrument on the drives named on the command line, closed
// by its user while the look is under way ("during") or once it has answered ("after"). Prints
// the texts of the boxes it showed, one a line, and ends as the program does, from main. For the
// test that a thread waiting on a dead mount does not keep the program from ending.
#include "app/Unit2.h"
#include "archive/instrumentsearch.h"
#include "platform/ui/fakeplatform.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    FakePlatform fake;
    fake.drives.rootList = arguments.mid(2);
    TForm1 form(fake.platform());
    form.show();
    if (arguments.value(1) == u"after"_s) {
        QObject::connect(form.findChild<InstrumentSearch *>(), &InstrumentSearch::finished, &form,
                         &QWidget::close, Qt::QueuedConnection);
    } else {
        QTimer::singleShot(200, &form, &QWidget::close);
    }
    form.N8->trigger();
    const int exitCode = QApplication::exec();
    for (const QString &text : fake.dialogs.messages())
        std::printf("%s\n", text.toUtf8().constData());
    return exitCode;
}
