#include "editor/documents/frmExpDetail.h"

#include "docfiles/MediaFilePicker.h"
#include "editor/documents/EditorFont.h"
#include "editor/documents/frmDocument.h"
#include "editor/shell/EditorContext.h"
#include "editor/shell/frmMain.h"
#include "platform/DialogService.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace editor {

const QList<frmExpDetail::FieldInfo> &frmExpDetail::fieldInfos()
{
    static const QList<FieldInfo> infos = {
        {2,
         QStringLiteral("Condition"),
         QStringLiteral("Condition"),
         QStringLiteral("Name to write to data file with response"),
         QStringLiteral("Identifies the conditions to which files are associated.  Double-click or click "
                        "'Select Condition' to work on the currently selected condition.  Sorvanta will ask "
                        "you which condition you would like to run.  This is the ID you would enter."),
         QStringLiteral("expcondition.htm"),
         {}},
        {3,
         QStringLiteral("Position"),
         QStringLiteral("Position #"),
         QStringLiteral("This number determines where the question goes when the database is "
                        "sorted.  Decimals are allowed."),
         QStringLiteral("Specifies the order in which items are presented.  Position numbers may "
                        "include decimals and can be sorted to occur in order at any time by "
                        "clicking the 'Sort' button."),
         QStringLiteral("expposition.htm"),
         {}},
        {4,
         QStringLiteral("File"),
         QStringLiteral("File:"),
         QStringLiteral("Name of the current file to be presented"),
         {},
         QStringLiteral("expfile.htm"),
         QStringLiteral("All Files")},
        {5, QStringLiteral("BackImage"), QStringLiteral("Background"),
         QStringLiteral("Present an image with the current file"),
         QStringLiteral("For most item types, you can specify a background image here.  Specify the "
                        "coordinates of the left, top corner in pixels (1-640,1-480) in parentheses after the "
                        "image name, e.g., back.bmp (200,300).  1,1 is default and needs not be specified."),
         QStringLiteral("expbackground.htm"), QStringLiteral("Image File")},
        {6, QStringLiteral("BackSound"), QStringLiteral("Backsound"),
         QStringLiteral("Present a sound file with the current file"),
         QStringLiteral("For most items, a background soundfile (.wav) may be played.   No path is "
                        "necessary if it's located in the main experiment directory.  If it's in a "
                        "subdirectory, specify the subdirectory name: e.g., sounds\\voice.wav; "
                        "else specify entire path: c:\\etc."),
         QStringLiteral("expbacksound.htm"), QStringLiteral("Sound File")},
        {7, QStringLiteral("BackVideo"), QStringLiteral("Backvideo"),
         QStringLiteral("Present a video with the current file"),
         QStringLiteral("For some item types, you can specify a video file here to play in the "
                        "background.  See help for details on setting window size and placement."),
         QStringLiteral("expbackvideo.htm"), QStringLiteral("Movie")},
        {9,
         QStringLiteral("WGR"),
         QStringLiteral("Randomize-W"),
         QStringLiteral("Items sharing the same number here will be randomly presented"),
         QStringLiteral("Optional.  The order of all items sharing the same number will be randomized.  Items "
                        "for which R-Within = 'none' will remain where they are."),
         QStringLiteral("exprwg.htm"),
         {}},
        {10,
         QStringLiteral("BGR"),
         QStringLiteral("Randomize-B"),
         QStringLiteral("Items sharing the same number here will be randomly presented"),
         {},
         QStringLiteral("exprbg.htm"),
         {}},
        {8,
         QStringLiteral("Parameters"),
         QStringLiteral("Parameter(s)"),
         QStringLiteral("Optional information for certain file types. See help."),
         QStringLiteral("Additonal information required by cetain file types."),
         QStringLiteral("expparameters.htm"),
         {}},
    };
    return infos;
}

frmExpDetail::frmExpDetail(frmDocument &document, QWidget *parent)
    : QDialog(parent ? parent : &document), m_document(document)
{
    setObjectName(QStringLiteral("frmExpDetail"));
    setWindowTitle(QStringLiteral("Item Detail"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const QFont font = EditorFont::fromSettings();
    auto *grid = new QGridLayout;
    int line = 0;
    for (const FieldInfo &info : fieldInfos()) {
        auto *label = new QLabel(info.label, this);
        label->setToolTip(info.labelTip);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(info.name);
        edit->setToolTip(info.toolTip);
        edit->setFont(font);
        edit->installEventFilter(this);
        m_fields.insert(info.column, edit);
        if (info.column == 4) {
            // The file name stands under its label, across the window.
            grid->addWidget(label, line++, 0, 1, 2);
            grid->addWidget(edit, line++, 0, 1, 2);
        } else {
            grid->addWidget(label, line, 0);
            grid->addWidget(edit, line++, 1);
        }
    }
    auto *buttons = new QHBoxLayout;
    const QList<std::tuple<QString, QString, QString, void (frmExpDetail::*)()>> navigation = {
        {QStringLiteral("cbFirst"), QStringLiteral("|<"), QStringLiteral("Go to first file"),
         &frmExpDetail::cbFirst_Click},
        {QStringLiteral("cbPrev"), QStringLiteral("<"), QStringLiteral("Go to previous file"),
         &frmExpDetail::cbPrev_Click},
        {QStringLiteral("cbNext"), QStringLiteral(">"), QStringLiteral("Go to next file"), &frmExpDetail::cbNext_Click},
        {QStringLiteral("cbLast"), QStringLiteral(">|"), QStringLiteral("Go to last file"),
         &frmExpDetail::cbLast_Click},
        {QStringLiteral("cbCheck"), QStringLiteral("\u2713"), QStringLiteral("Close Form"),
         &frmExpDetail::cbCheck_Click},
    };
    for (const auto &[name, face, tip, handler] : navigation) {
        auto *button = new QPushButton(face, this);
        button->setObjectName(name);
        button->setToolTip(tip);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, handler);
        buttons->addWidget(button);
    }
    auto *help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("bHelp"));
    help->setToolTip(QStringLiteral("Help. Click the question mark in the top right for specific help."));
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this,
            [this]() { m_document.context().ShowHelp(QStringLiteral("expindex.htm")); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(help, 0, Qt::AlignRight);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setFixedSize(434, 330);

    m_detailRow = qMax(1, int(document.record().CurrentRow));
    GetValues(m_detailRow);
    setWindowIcon(document.windowIcon());
    QString title;
    if (EditorFont::captionTitle(document.record().Caption, title))
        setWindowTitle(QStringLiteral("File Details -- ") + title);
    const QList<int> tabOrder = {4, 2, 3, 5, 6, 7, 9, 8, 10};
    for (int i = 1; i < tabOrder.size(); ++i)
        setTabOrder(m_fields.value(tabOrder.at(i - 1)), m_fields.value(tabOrder.at(i)));
    m_fields.value(4)->setFocus();
}

void frmExpDetail::GetValues(int row)
{
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        it.value()->setText(m_document.GetText(it.key(), row));
}

void frmExpDetail::SetValues(int row)
{
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        m_document.SetText(it.key(), row, it.value()->text());
    m_document.writeBackMarkedRows();
}

void frmExpDetail::cbFirst_Click()
{
    SetValues(m_detailRow);
    m_detailRow = 1;
    GetValues(m_detailRow);
}

void frmExpDetail::cbPrev_Click()
{
    if (m_detailRow <= 1) {
        platform::MsgBox(QStringLiteral("You are at the first item in this experiment file."),
                         platform::Msg::OkOnly | platform::Msg::Information);
        return;
    }
    SetValues(m_detailRow);
    GetValues(--m_detailRow);
}

void frmExpDetail::cbNext_Click()
{
    if (m_detailRow >= m_document.DataRowCnt()) {
        platform::MsgBox(QStringLiteral("You are at the last item in this experiment file."),
                         platform::Msg::OkOnly | platform::Msg::Information);
        return;
    }
    SetValues(m_detailRow);
    GetValues(++m_detailRow);
}

void frmExpDetail::cbLast_Click()
{
    SetValues(m_detailRow);
    m_detailRow = qMax(1, m_document.DataRowCnt());
    GetValues(m_detailRow);
}

void frmExpDetail::cbCheck_Click()
{
    SetValues(m_detailRow);
    accept();
}

bool frmExpDetail::eventFilter(QObject *watched, QEvent *event)
{
    for (const FieldInfo &info : fieldInfos()) {
        QLineEdit *edit = m_fields.value(info.column);
        if (watched != edit)
            continue;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
            m_document.context().ShowHelp(info.helpPage);
            // A text box does nothing with F1; passed on, the key would reach
            // the window and open the index page over the field's own.
            return true;
        } else if (event->type() == QEvent::MouseButtonDblClick && !info.category.isEmpty()) {
            QString category = info.category;
            const QString path = docfiles::MediaFilePicker::BrowseForMediaFile(category, m_document.documentNumber(),
                                                                               m_document.mainWindow());
            if (!path.isEmpty())
                edit->setText(path);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmExpDetail::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1)
        m_document.context().ShowHelp(QStringLiteral("expindex.htm"));
    else if (event->key() == Qt::Key_Down)
        focusNextChild();
    else if (event->key() == Qt::Key_Up)
        focusPreviousChild();
    else
        QDialog::keyPressEvent(event);
}

} // namespace editor
