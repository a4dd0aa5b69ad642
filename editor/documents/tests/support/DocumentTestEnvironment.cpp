#include "support/DocumentTestEnvironment.h"

#include "docfiles/DocumentTable.h"
#include "docfiles/FileOperations.h"
#include "editor/documents/DocumentGrid.h"
#include "editor/documents/DocumentGridDelegate.h"
#include "editor/documents/DocumentGridModel.h"
#include "editor/documents/frmDocument.h"
#include "editor/shell/frmMain.h"
#include "platform/PathHelper.h"
#include "platform/SettingsStore.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

DocumentTestEnvironment::DocumentTestEnvironment()
{
    QDir(m_root.path()).mkpath(QStringLiteral("bin/experiment editor/temp"));
    QDir(m_root.path()).mkpath(QStringLiteral("docs"));
    QDir(m_root.path()).mkpath(QStringLiteral("config"));
    QFile::copy(QStringLiteral(SUITE_OUTPUT_DIR "/experiment editor/Settings.mdb"),
                QDir(editorFolder()).filePath(QStringLiteral("Settings.mdb")));
    platform::PathHelper::setProgramFolder(QDir(m_root.path()).filePath(QStringLiteral("bin")));
    platform::SettingsStore::setRoot(QDir(m_root.path()).filePath(QStringLiteral("config")));
    platform::DialogService::setInstance(&dialogs);
    platform::ProcessLauncher::setInstance(&launcher);
    docfiles::DocumentTable::instance().clear();
    context.editorFolder = editorFolder();
    context.windowFactory = &windows;
    context.catalogue.LoadCatalogue(QDir(editorFolder()).filePath(QStringLiteral("Settings.mdb")));
    context.help.FillHelpTopics();
    main = std::make_unique<editor::frmMain>(context, QDir(m_root.path()).filePath(QStringLiteral("link")));
    main->Form_Load(QString());
    main->show();
    main->activateWindow();
    if (!QTest::qWaitForWindowActive(main.get()))
        qWarning("The main window did not become active");
}

DocumentTestEnvironment::~DocumentTestEnvironment()
{
    // Windows still open close without their question.
    dialogs.clear();
    for (int i = 0; i < 10; ++i)
        dialogs.queueAnswer(platform::Msg::No);
    main.reset();
    platform::DialogService::setInstance(nullptr);
    platform::ProcessLauncher::setInstance(nullptr);
    platform::SettingsStore::setRoot({});
    platform::PathHelper::setProgramFolder({});
}

QString DocumentTestEnvironment::editorFolder() const
{
    return QDir(m_root.path()).filePath(QStringLiteral("bin/experiment editor"));
}

QString DocumentTestEnvironment::documents() const
{
    return QDir(m_root.path()).filePath(QStringLiteral("docs"));
}

QString DocumentTestEnvironment::createDocument(const QString &fileName, const QList<QVariantMap> &rows)
{
    const QString path = QDir(documents()).filePath(fileName);
    const bool experiment = fileName.endsWith(QLatin1String("exp"), Qt::CaseInsensitive);
    docfiles::FileOperations::CreateDocumentFile(
        path, experiment ? docfiles::DocumentKind::Experiment : docfiles::DocumentKind::Questionnaire, 0);
    platform::Database db = platform::Database::open(path);
    for (const QVariantMap &row : rows)
        db.addRow(QStringLiteral("Table1"), row);
    return path;
}

editor::frmDocument *DocumentTestEnvironment::open(const QString &path)
{
    main->openCommandLine(path);
    return qobject_cast<editor::frmDocument *>(main->activeDocumentWindow());
}

editor::frmDocument *DocumentTestEnvironment::openNew(docfiles::DocumentKind kind)
{
    main->menuItem(kind == docfiles::DocumentKind::Experiment ? QStringLiteral("mnuNewExperiment")
                                                              : QStringLiteral("mnuNewQuestionnaire"))
        ->trigger();
    return qobject_cast<editor::frmDocument *>(main->activeDocumentWindow());
}

QModelIndex DocumentTestEnvironment::cell(editor::frmDocument *window, int column, int row)
{
    return window->gridModel().index(row - 1, column - 1);
}

void DocumentTestEnvironment::typeInto(editor::frmDocument *window, int column, int row, const QString &text,
                                       bool commit)
{
    editor::DocumentGrid *grid = window->Spread1();
    grid->setFocus();
    grid->setCurrentIndex(cell(window, column, row));
    grid->scrollTo(cell(window, column, row));
    grid->edit(cell(window, column, row));
    QWidget *editor = static_cast<editor::DocumentGridDelegate *>(grid->itemDelegate())->activeEditor();
    QVERIFY(editor);
    // Replace what the cell holds, as typing over a selected cell does.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    if (commit)
        QTest::keyClick(editor, Qt::Key_Tab);
}

QStringList DocumentTestEnvironment::column(const QString &path, const QString &field, const QString &order)
{
    QStringList values;
    platform::Database db = platform::Database::open(path, platform::Database::Mode::ReadOnly);
    platform::Recordset rows = db.query(QStringLiteral("select * from table1 order by ") + order);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        values.append(rows.value(field).toString());
    return values;
}

void whenModal(std::function<void(QWidget *)> step)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step]() {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            step(modal);
        }
    });
    timer->start();
}

QStringList gridColumn(editor::frmDocument *window, int column)
{
    QStringList texts;
    for (int r = 1; r <= window->DataRowCnt(); ++r)
        texts.append(window->GetText(column, r));
    return texts;
}

QStringList list(std::initializer_list<const char *> items)
{
    QStringList texts;
    for (const char *item : items)
        texts.append(QString::fromUtf8(item));
    return texts;
}
