#include "platform/testing/ScriptedDialogService.h"
#include "platform/ui/QtDialogService.h"
#include "platform/ui/testing/ForeignKeys.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

int answerWithoutApplication = 0;

// Runs `action` on the modal dialog of type Dialog as soon as it shows; the
// service's call waits inside the dialog's own event loop meanwhile.
template <typename Dialog> void whenShown(std::function<void(Dialog *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(dialog);
    });
    timer->start();
}

} // namespace

class tst_dialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(u"Sorvanta"_s); }

    void scriptedRecordsAndAnswers()
    {
        ScriptedDialogService script;
        ScopedDialogService scoped(&script);
        script.queueAnswer(Msg::No);
        script.queueText(u"S01"_s);
        QCOMPARE(MsgBox(u"Begin next session?"_s, Msg::YesNo + Msg::Question), int(Msg::No));
        QCOMPARE(DialogService::instance().InputBox(u"Subject ID"_s, u"Codes"_s, u"1"_s), u"S01"_s);
        QCOMPARE(DialogService::instance().GetOpenFileName(u"Open"_s, u"/lab"_s, u"*.exp"_s), QString());

        QCOMPARE(script.shown().size(), 3);
        const auto &box = script.shown().at(0);
        QCOMPARE(box.kind, ScriptedDialogService::Shown::Message);
        QCOMPARE(box.title, QString());
        QCOMPARE(box.buttons(), int(Msg::YesNo));
        QCOMPARE(box.icon(), int(Msg::Question));
        QCOMPARE(script.shown().at(1).kind, ScriptedDialogService::Shown::Input);
        QCOMPARE(script.shown().at(1).title, u"Codes"_s);
        QCOMPARE(script.shown().at(1).defaultText, u"1"_s);
        QCOMPARE(script.shown().at(2).kind, ScriptedDialogService::Shown::OpenFile);
        QCOMPARE(script.shown().at(2).folder, u"/lab"_s);
        QCOMPARE(script.shown().at(2).filter, u"*.exp"_s);
        QCOMPARE(script.prompts(), (QStringList{u"Begin next session?"_s, u"Subject ID"_s, u"Open"_s}));

        script.queueAnswer(Msg::Cancel);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"not a button"_s));
        QCOMPARE(MsgBox(u"x"_s, Msg::YesNo), int(Msg::Cancel));
        script.queueAnswer(Msg::Yes);
        script.clear();
        QVERIFY(script.shown().isEmpty());
        QCOMPARE(MsgBox(u"x"_s, Msg::YesNo),
                 int(Msg::Yes)); // first button, the queued answer is gone
    }

    void scriptedDefaults_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("result");
        QTest::newRow("OkOnly") << int(Msg::OkOnly) << int(Msg::Ok);
        QTest::newRow("OkCancel") << Msg::OkCancel + Msg::DefaultButton2 << int(Msg::Ok);
        QTest::newRow("AbortRetryIgnore") << int(Msg::AbortRetryIgnore) << int(Msg::Abort);
        QTest::newRow("YesNoCancel") << int(Msg::YesNoCancel) << int(Msg::Yes);
        QTest::newRow("YesNo") << int(Msg::YesNo) << int(Msg::Yes);
        QTest::newRow("RetryCancel") << int(Msg::RetryCancel) << int(Msg::Retry);
    }
    void scriptedDefaults()
    {
        QFETCH(int, flags);
        QFETCH(int, result);
        ScriptedDialogService script;
        QCOMPARE(script.MsgBox(u"x"_s, flags, {}), result);
    }

    void withoutApplicationNothingShows() { QCOMPARE(answerWithoutApplication, int(Msg::No)); }

    void instanceIsWhatTheWiringInstalled()
    {
        QCOMPARE(&DialogService::instance(), &DialogService::fallback());
        QtDialogService qt;
        {
            ScopedDialogService scoped(&qt);
            QCOMPARE(&DialogService::instance(), static_cast<DialogService *>(&qt));
        }
        QCOMPARE(&DialogService::instance(), &DialogService::fallback());
    }

    // A program that forgot to install a service shows nothing (even with a
    // QApplication to show it), says so on the log and goes on with the
    // answer of a box that nobody saw.
    void withoutServiceNothingShows()
    {
        QVERIFY(qobject_cast<QApplication *>(QCoreApplication::instance()));
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(u"^MsgBox: no dialog service is installed.*Begin next session\\?$"_s));
        QCOMPARE(MsgBox(u"Begin next session?"_s, Msg::YesNo + Msg::DefaultButton2), int(Msg::No));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(u"^InputBox: no dialog service.*Subject ID$"_s));
        QCOMPARE(DialogService::instance().InputBox(u"Subject ID"_s, {}, u"1"_s), QString());
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(u"^GetOpenFileName: no dialog service.*Open$"_s));
        QCOMPARE(DialogService::instance().GetOpenFileName(u"Open"_s, u"/lab"_s, u"*.exp"_s), QString());
        QVERIFY(!QApplication::activeModalWidget());
    }

    void qtMessageBox_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("buttons"); // QMessageBox::StandardButtons
        QTest::addColumn<int>("icon");    // QMessageBox::Icon
        QTest::addColumn<int>("result");  // of the default button
        QTest::addColumn<QString>("shownTitle");
        QTest::newRow("ok only, program title") << int(Msg::OkOnly) << QString() << int(QMessageBox::Ok)
                                                << int(QMessageBox::NoIcon) << int(Msg::Ok) << u"Sorvanta"_s;
        QTest::newRow("ok cancel, second default")
            << Msg::OkCancel + Msg::Question + Msg::DefaultButton2 << u"Run"_s
            << int(QMessageBox::Ok | QMessageBox::Cancel) << int(QMessageBox::Question) << int(Msg::Cancel) << u"Run"_s;
        QTest::newRow("yes no cancel, third default")
            << Msg::YesNoCancel + Msg::Exclamation + Msg::DefaultButton3 << QString()
            << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) << int(QMessageBox::Warning)
            << int(Msg::Cancel) << u"Sorvanta"_s;
        QTest::newRow("yes no, second default")
            << Msg::YesNo + Msg::Critical + Msg::DefaultButton2 << QString() << int(QMessageBox::Yes | QMessageBox::No)
            << int(QMessageBox::Critical) << int(Msg::No) << u"Sorvanta"_s;
        QTest::newRow("yes no, third default is not there")
            << Msg::YesNo + Msg::DefaultButton3 << QString() << int(QMessageBox::Yes | QMessageBox::No)
            << int(QMessageBox::NoIcon) << int(Msg::Yes) << u"Sorvanta"_s;
        QTest::newRow("abort retry ignore") << Msg::AbortRetryIgnore + Msg::DefaultButton2 << QString()
                                            << int(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore)
                                            << int(QMessageBox::NoIcon) << int(Msg::Retry) << u"Sorvanta"_s;
        QTest::newRow("retry cancel, system modal")
            << Msg::RetryCancel + Msg::Information + Msg::SystemModal << QString()
            << int(QMessageBox::Retry | QMessageBox::Cancel) << int(QMessageBox::Information) << int(Msg::Retry)
            << u"Sorvanta"_s;
    }
    void qtMessageBox()
    {
        QFETCH(int, flags);
        QFETCH(QString, title);
        QFETCH(int, buttons);
        QFETCH(int, icon);
        QFETCH(int, result);
        QFETCH(QString, shownTitle);
        QMessageBox::StandardButtons shownButtons;
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        QString shownText, seenTitle;
        bool onTop = false;
        whenShown<QMessageBox>([&](QMessageBox *box) {
            shownButtons = box->standardButtons();
            shownIcon = box->icon();
            shownText = box->text();
            seenTitle = box->windowTitle();
            onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            QCOMPARE(box->objectName(), u"MsgBox"_s);
            QTest::keyClick(box, Qt::Key_Return); // answers the default button
        });
        QCOMPARE(QtDialogService().MsgBox(u"Reset Autostart File?"_s, flags, title), result);
        QCOMPARE(int(shownButtons), buttons);
        QCOMPARE(int(shownIcon), icon);
        QCOMPARE(shownText, u"Reset Autostart File?"_s);
        QCOMPARE(seenTitle, shownTitle);
        QCOMPARE(onTop, (flags & Msg::SystemModal) != 0);
    }

    void qtMessageBoxCutsOutsideText()
    {
        // A playlist entry of millions of characters quoted in an error box
        // must not hold the program while the box lays it out.
        const QString entry(5'000'000, u'x');
        const QString prompt = u"The playlist entry '"_s + entry + u"' cannot be played.\nSecond line"_s;
        QString shownText;
        whenShown<QMessageBox>([&](QMessageBox *box) {
            shownText = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(QtDialogService().MsgBox(prompt, Msg::OkOnly, {}), int(Msg::Ok));
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(shownText, u"The playlist entry '"_s + QString(480, u'x') + u'\u2026');
        QCOMPARE(Msg::readable(u"short\nlines stay"_s), u"short\nlines stay"_s);
        QCOMPARE(Msg::readable(QString(500, u'y')), QString(500, u'y'));
        QCOMPARE(Msg::readable(QString(501, u'y') + u"\nend"_s), QString(500, u'y') + u"\u2026\nend"_s);
        QCOMPARE(Msg::readable(QString(9000, u'\n')).size(), 5001);
    }

    void qtMessageBoxEscape_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("result"); // 0: Escape and closing leave the box open
        QTest::newRow("ok only") << int(Msg::OkOnly) << int(Msg::Ok);
        QTest::newRow("ok cancel") << int(Msg::OkCancel) << int(Msg::Cancel);
        QTest::newRow("yes no cancel") << int(Msg::YesNoCancel) << int(Msg::Cancel);
        QTest::newRow("retry cancel") << int(Msg::RetryCancel) << int(Msg::Cancel);
        QTest::newRow("yes no") << int(Msg::YesNo) << 0;
        QTest::newRow("abort retry ignore") << Msg::AbortRetryIgnore + Msg::DefaultButton2 << 0;
    }
    void qtMessageBoxEscape()
    {
        QFETCH(int, flags);
        QFETCH(int, result);
        bool stayedOpen = false;
        whenShown<QMessageBox>([&](QMessageBox *box) {
            QTest::keyClick(box, Qt::Key_Escape);
            if (!box->isVisible())
                return;
            box->close();
            stayedOpen = box->isVisible();
            box->defaultButton()->click();
        });
        const int answer = QtDialogService().MsgBox(u"Begin next session?"_s, flags, {});
        if (result == 0) {
            QVERIFY(stayedOpen);
            QCOMPARE(answer, Msg::defaultResultOf(flags));
        } else {
            QCOMPARE(answer, result);
        }
    }

    void qtInputBox_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("typed") << true << u"S 17"_s << u"S 17"_s;
        QTest::newRow("default kept") << true << QString() << u"1"_s;
        QTest::newRow("cancelled") << false << u"S 17"_s << QString();
        // The answers are stored in Windows-1252: other characters are not taken.
        QTest::newRow("characters the data files cannot hold") << true << u"S Ж1λ7"_s << u"S 17"_s;
    }
    void qtInputBox()
    {
        QFETCH(bool, accept);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QString label, title, initial;
        whenShown<QInputDialog>([&](QInputDialog *dialog) {
            QCOMPARE(dialog->objectName(), u"InputBox"_s);
            label = dialog->labelText();
            title = dialog->windowTitle();
            auto *edit = dialog->findChild<QLineEdit *>();
            initial = edit->text();
            if (!typed.isEmpty()) {
                edit->selectAll();
                typeAsKeys(edit, typed);
            }
            QTest::keyClick(edit, accept ? Qt::Key_Return : Qt::Key_Escape);
        });
        QCOMPARE(QtDialogService().InputBox(u"Subject ID"_s, {}, u"1"_s), result);
        QCOMPARE(label, u"Subject ID"_s);
        QCOMPARE(title, u"Sorvanta"_s);
        QCOMPARE(initial, u"1"_s);
    }

    void qtFileDialogs_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("nameFilters");
        QTest::newRow("Qt filter") << u"Experiments (*.exp);;All files (*)"_s
                                   << QStringList{u"Experiments (*.exp)"_s, u"All files (*)"_s};
        QTest::newRow("common dialog filter") << u"Pictures|*.bmp;*.jpg|All files (*.*)|*.*"_s
                                              << QStringList{u"Pictures (*.bmp *.jpg)"_s, u"All files (*.*)"_s};
    }
    void qtFileDialogs()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, nameFilters);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"face1.jpg"_s);
        QFile(file).open(QIODevice::WriteOnly);
        QtDialogService service;

        QStringList shownFilters;
        whenShown<QFileDialog>([&](QFileDialog *dialog) {
            shownFilters = dialog->nameFilters();
            dialog->selectFile(file);
            static_cast<QDialog *>(dialog)->accept();
        });
        QCOMPARE(service.GetOpenFileName(u"Choose"_s, dir.path(), filter), file);
        QCOMPARE(shownFilters, nameFilters);

        whenShown<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
        QCOMPARE(service.GetSaveFileName(u"Save"_s, dir.path(), filter), QString());

        whenShown<QFileDialog>([&](QFileDialog *dialog) {
            QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
            dialog->selectFile(dir.path());
            static_cast<QDialog *>(dialog)->accept();
        });
        QCOMPARE(service.GetExistingFolder(u"Folder"_s, dir.path()), dir.path());
    }
};

int main(int argc, char **argv)
{
    answerWithoutApplication =
        platform::QtDialogService().MsgBox(u"Before the application"_s, Msg::YesNo + Msg::DefaultButton2, {});
    QApplication app(argc, argv);
    tst_dialogs test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_dialogs.moc"
