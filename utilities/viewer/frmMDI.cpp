#include "utilities/viewer/frmMDI.h"

#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "platform/SettingsStore.h"
#include "utilities/viewer/fPlot.h"

#include <QAction>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include <algorithm>

namespace glissard {

namespace {
const QString App = QStringLiteral("Glissard");
const QString Section = QStringLiteral("Settings");
} // namespace

frmMDI::frmMDI(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(QStringLiteral(" Sorvanta On-Line Data Viewer"));
    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("MDIClient"));
    m_area->viewport()->installEventFilter(this);
    setCentralWidget(m_area);
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction *open = file->addAction(QStringLiteral("&Open"));
    open->setObjectName(QStringLiteral("mnuFOpen"));
    connect(open, &QAction::triggered, this, &frmMDI::Open);
    QAction *exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("mnuFExit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);
    resize(900, 640);
}

bool frmMDI::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        Open();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMDI::Open()
{
    const QString folder = platform::SettingsStore::GetSetting(App, Section, QStringLiteral("LastPath"),
                                                               platform::PathHelper::programFolder() + u'/');
    const QString chosen = platform::DialogService::instance().GetOpenFileName(
        QStringLiteral("Open"), folder, QStringLiteral("OnLine Data Files (*.csv)|*.csv|All Files (*.*)|*.*"));
    if (chosen.isEmpty())
        return;
    openFile(chosen);
}

fPlot *frmMDI::openFile(const QString &path)
{
    auto file = std::make_shared<RatingFile>();
    file->FileName = path;
    m_files << file;
    auto *plot = new fPlot(file, FileCount());
    plot->setWindowTitle(u' ' + path);
    QMdiSubWindow *sub = m_area->addSubWindow(plot);
    sub->resize(760, 520);
    sub->show();
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    platform::SettingsStore::SaveSetting(App, Section, QStringLiteral("LastPath"), path.left(slash + 1));
    plot->PreparePlot();
    return plot;
}

QList<fPlot *> frmMDI::plots() const
{
    QList<fPlot *> list;
    for (QMdiSubWindow *sub : m_area->subWindowList())
        list << qobject_cast<fPlot *>(sub->widget());
    return list;
}

} // namespace glissard
