#include "utilities/merge/Form1.h"

#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "platform/ProcessLauncher.h"
#include "platform/SettingsStore.h"
#include "platform/TextCodec.h"
#include "utilities/merge/MergeFiles.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryFile>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QVersionNumber>

#include <algorithm>

namespace conflura {

using platform::Msg::Information;

namespace {

const QString App = QString::fromLatin1(Form1::Title);
const QString Section = QStringLiteral("Settings");
const QString ListFilter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
constexpr int MaxListLines = 10000;

QString folderOf(const QString &file)
{
    const qsizetype slash = std::max(file.lastIndexOf(QLatin1Char('/')), file.lastIndexOf(QLatin1Char('\\')));
    return file.left(slash + 1);
}

} // namespace

PathList::PathList(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("Text1"));
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
}

void PathList::addSorted(const QString &path)
{
    // After any equal entries, as a sorted list box places them.
    int low = 0;
    int high = count();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (QString::compare(item(mid)->text(), path, Qt::CaseInsensitive) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    insertItem(low, path);
}

QStringList PathList::entries() const
{
    QStringList paths;
    paths.reserve(count());
    for (int i = 0; i < count(); ++i)
        paths << item(i)->text();
    return paths;
}

void PathList::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void PathList::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void PathList::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            addSorted(QDir::toNativeSeparators(url.toLocalFile()));
    }
    event->acceptProposedAction();
}

Form1::Form1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kelvadine Conflura"));
    m_list = new PathList(this);
    setCentralWidget(m_list);

    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    m_panelText = new QLabel(bar);
    m_panelText->setObjectName(QStringLiteral("Panel1"));
    m_panelTime = new QLabel(bar);
    m_panelTime->setObjectName(QStringLiteral("Panel2"));
    m_panelDate = new QLabel(bar);
    m_panelDate->setObjectName(QStringLiteral("Panel3"));
    bar->addWidget(m_panelText, 1);
    bar->addPermanentWidget(m_panelTime);
    bar->addPermanentWidget(m_panelDate);
    setStatusBar(bar);
    auto *clock = new QTimer(this);
    const auto tick = [this] {
        const QDateTime now = QDateTime::currentDateTime();
        m_panelTime->setText(QLocale().toString(now.time(), QLocale::ShortFormat));
        m_panelDate->setText(QLocale().toString(now.date(), QLocale::ShortFormat));
    };
    connect(clock, &QTimer::timeout, this, tick);
    clock->start(1000);
    tick();

    const auto add = [this](QMenu *menu, const char *name, const QString &caption, auto slot) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("mFile"));
    add(file, "mNewList", QStringLiteral("New File List"), &Form1::mNewList_Click);
    add(file, "mOpenFile", QStringLiteral("Open File List"), &Form1::mOpenFile_Click);
    add(file, "mClearWindow", QStringLiteral("Clear Window"), &Form1::mClearWindow_Click);
    file->addSeparator();
    add(file, "mSaveList", QStringLiteral("Save List"), &Form1::mSaveList_Click);
    add(file, "mSaveListAs", QStringLiteral("Save List As"), &Form1::mSaveListAs_Click);
    file->addSeparator();
    add(file, "mPrint", QStringLiteral("Print List"), &Form1::mPrint_Click);
    file->addSeparator();
    add(file, "mMerge", QStringLiteral("Merge Files!"), &Form1::mMerge_Click);
    add(file, "mLaunchExplorer", QStringLiteral("Launch Windows Explorer"), &Form1::mLaunchExplorer_Click);
    file->addSeparator();
    add(file, "mExit", QStringLiteral("Exit"), &Form1::mExit_Click);

    QMenu *options = menuBar()->addMenu(QStringLiteral("Options"));
    options->setObjectName(QStringLiteral("mOptions"));
    m_includeHeaders =
        add(options, "mIncludeHeaders", QStringLiteral("Always include header row"), [this] { setHeaderOption(true); });
    m_skipHeaders = add(options, "mSkipHeaders", QStringLiteral("Skip header row after first file"),
                        [this] { setHeaderOption(false); });
    m_includeHeaders->setCheckable(true);
    m_skipHeaders->setCheckable(true);
    setHeaderOption(true);

    QMenu *help = menuBar()->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("mHelp"));
    add(help, "mHelpTopics", QStringLiteral("Quick Tutorial"), &Form1::mHelpTopics_Click);
    add(help, "mAbout", QStringLiteral("About"), &Form1::mAbout_Click);
}

void Form1::Load()
{
    const QString sample = platform::PathHelper::programFolder() + QStringLiteral("/sample");
    QDir().mkpath(sample);
    QStringList names;
    for (int i = 1; i <= 4; ++i)
        names << sample + QStringLiteral("/SampleData%1.txt").arg(i);
    platform::TextCodec::writeLines(sample + QStringLiteral("/SampleFileList.txt"), names);
    resize(610, 450);
    setHeaderOption(
        platform::SettingsStore::GetSetting(App, Section, QStringLiteral("IncludeHeaders"), QStringLiteral("True"))
            .compare(QStringLiteral("False"), Qt::CaseInsensitive) != 0);
}

bool Form1::includeHeaders() const
{
    return m_includeHeaders->isChecked();
}

void Form1::setHeaderOption(bool include)
{
    m_includeHeaders->setChecked(include);
    m_skipHeaders->setChecked(!include);
}

QString Form1::initDir() const
{
    return platform::SettingsStore::GetSetting(App, Section, QStringLiteral("InitDir"),
                                               platform::PathHelper::programFolder() + QLatin1Char('/'));
}

void Form1::storeInitDir(const QString &file)
{
    platform::SettingsStore::SaveSetting(App, Section, QStringLiteral("InitDir"), folderOf(file));
}

bool Form1::writeList(const QString &path)
{
    if (platform::TextCodec::writeLines(path, m_list->entries()))
        return true;
    platform::MsgBox(QStringLiteral("The file list could not be saved as '%1'.").arg(path), platform::Msg::Exclamation);
    return false;
}

void Form1::mNewList_Click()
{
    platform::MsgBox(QStringLiteral("To create a new file list, simply type in the full path names of the "
                                    "files you wish to merge.  You may also drag the filenames from "
                                    "Windows Explorer."),
                     Information);
}

void Form1::mOpenFile_Click()
{
    const QString chosen = platform::DialogService::instance().GetOpenFileName(
        QStringLiteral("Select file list (*.txt) to open..."), initDir(), ListFilter);
    // A cancelled dialog leaves the list as it was.
    if (chosen.isEmpty() || chosen == QLatin1String("*.txt"))
        return;
    QStringList lines;
    if (!platform::TextCodec::readLines(chosen, lines)) {
        platform::MsgBox(QStringLiteral("The file list '%1' could not be read.").arg(chosen), Information);
        return;
    }
    m_list->clear();
    m_listFile = chosen;
    storeInitDir(chosen);
    int count = 0;
    for (const QString &line : std::as_const(lines)) {
        m_list->addSorted(line);
        if (++count > MaxListLines) {
            platform::MsgBox(QStringLiteral("There has been an error reading the file list.  Check the file "
                                            "in another text editor to ensure it is stored in a valid, "
                                            "plain text format."),
                             Information);
            return;
        }
    }
    if (count == 0)
        platform::MsgBox(QStringLiteral("The specified file list appears to be empty. Check the file in "
                                        "another text editor to ensure it is stored in a valid, plain text "
                                        "format."),
                         Information);
}

void Form1::mClearWindow_Click()
{
    m_list->clear();
}

void Form1::mSaveList_Click()
{
    if (m_listFile.isEmpty())
        mSaveListAs_Click();
    else
        writeList(m_listFile);
}

void Form1::mSaveListAs_Click()
{
    QString chosen = platform::DialogService::instance().GetSaveFileName(
        QStringLiteral("Select path and name (*.txt) for file list..."), initDir(), ListFilter);
    if (chosen.isEmpty())
        return;
    if (chosen.right(4).toLower() != QLatin1String(".txt"))
        chosen += QStringLiteral(".txt");
    m_listFile = chosen;
    storeInitDir(chosen);
    writeList(chosen);
}

QStringList Form1::printLines() const
{
    const QDateTime now = QDateTime::currentDateTime();
    QStringList lines{QStringLiteral(" "),
                      QStringLiteral("Date: ") + QLocale().toString(now.date(), QLocale::ShortFormat),
                      QStringLiteral("Time: ") + QLocale().toString(now.time(), QLocale::LongFormat)};
    if (!m_listFile.isEmpty())
        lines << QStringLiteral("File: ") + m_listFile;
    lines << QString();
    return lines + m_list->entries();
}

bool Form1::printOn(QPagedPaintDevice &device) const
{
    const QStringList lines = printLines();
    const int headerLines = m_listFile.isEmpty() ? 4 : 5;
    QPainter painter(&device);
    if (!painter.isActive())
        return false;
    const QRect page = painter.viewport();
    const int margin = page.width() / 10;
    QFont font(QStringLiteral("Arial"), 11);
    font.setBold(true);
    painter.setFont(font);
    int y = margin;
    for (int i = 0; i < lines.size(); ++i) {
        if (i == headerLines) {
            font.setBold(false);
            painter.setFont(font);
        }
        const int height = painter.fontMetrics().lineSpacing();
        if (y + height > page.height() - margin) {
            device.newPage();
            y = margin;
        }
        painter.drawText(margin, y + painter.fontMetrics().ascent(), lines.at(i));
        y += height;
    }
    return painter.end();
}

void Form1::mPrint_Click()
{
    // A printer object is valid without any printer to print on: ask for the
    // default printer itself.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        platform::MsgBox(QStringLiteral("No printer is set up on this computer."), Information);
        return;
    }
    QPrinter printer;
    if (!printer.isValid() || !printOn(printer))
        platform::MsgBox(QStringLiteral("The list could not be printed on %1.").arg(printer.printerName()),
                         Information);
}

void Form1::mMerge_Click()
{
    const QString output = platform::DialogService::instance().GetSaveFileName(
        QStringLiteral("Select path and name for the merge file..."), initDir(),
        QStringLiteral("Data Files (*.txt;*.csv)|*.txt;*.csv|All Files (*.*)|*.*"));
    if (output.isEmpty())
        return;
    m_mergedFile = output;
    m_panelText->setText(output);

    QTemporaryFile list;
    // UTF-8, as this platform names its files: a dropped name outside the
    // 8-bit code page must reach the merge unchanged.
    if (!list.open() ||
        list.write((m_list->entries().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8()) < 0 ||
        !list.flush()) {
        platform::MsgBox(QStringLiteral("The list of files to merge could not be written to a temporary "
                                        "file: %1")
                             .arg(list.errorString()),
                         platform::Msg::Exclamation);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const MergeOutcome outcome = mergeFiles(list.fileName(), output, includeHeaders(),
                                            [](const QString &text) { platform::MsgBox(text, Information); });
    QApplication::restoreOverrideCursor();
    if (outcome.written)
        platform::MsgBox(mergeSummary(output, outcome), Information);
}

void Form1::mLaunchExplorer_Click()
{
    platform::ProcessLauncher::instance().openWithDesktop(QDir::homePath());
}

void Form1::mExit_Click()
{
    // Ends without the closing handler: the header option is not stored.
    QCoreApplication::exit(0);
    hide();
}

void Form1::mHelpTopics_Click()
{
    const QString demo = platform::PathHelper::programPath(QStringLiteral("\\demo32"));
    if (!platform::ProcessLauncher::instance().start(demo, {QStringLiteral("conflura.dbd")},
                                                     platform::PathHelper::programFolder()))
        platform::MsgBox(QStringLiteral("Tutorial not found.  Try reinstalling the software and running the "
                                        "file merge program from its origional location."),
                         platform::Msg::OkOnly, QStringLiteral("Missing"));
}

void Form1::mAbout_Click()
{
    fAbout about(this);
    about.exec();
}

void Form1::closeEvent(QCloseEvent *event)
{
    platform::SettingsStore::SaveSetting(App, Section, QStringLiteral("IncludeHeaders"),
                                         includeHeaders() ? QStringLiteral("True") : QStringLiteral("False"));
    event->accept();
}

fAbout::fAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fAbout"));
    setWindowTitle(QStringLiteral(" Kelvadine Conflura"));
    if (parent)
        setWindowIcon(parent->windowIcon());
    auto *layout = new QVBoxLayout(this);
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    icon->setPixmap(windowIcon().pixmap(32, 32));
    auto *text = new QTextEdit(this);
    text->setObjectName(QStringLiteral("Text1"));
    text->setReadOnly(true);
    const QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    text->setPlainText(QStringLiteral("Conflura Data and Text File Merge Utility\nVersion %1.%2.%3")
                           .arg(version.majorVersion())
                           .arg(version.minorVersion())
                           .arg(version.microVersion()));
    auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(icon);
    layout->addWidget(text);
    layout->addWidget(ok);
}

} // namespace conflura
