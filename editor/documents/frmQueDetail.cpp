#include "editor/documents/frmQueDetail.h"

#include "docfiles/MediaFilePicker.h"
#include "editor/documents/DocumentGridDelegate.h"
#include "editor/documents/EditorFont.h"
#include "editor/documents/frmDocument.h"
#include "editor/shell/EditorContext.h"
#include "editor/shell/frmMain.h"
#include "platform/DialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace editor {

namespace {

const QString SelectType = QStringLiteral("Select Type");
const QString None = QStringLiteral("none");
constexpr int ScaleRows = 12;

struct FieldInfo
{
    int column;
    const char16_t *label;
    const char16_t *toolTip;
    const char16_t *helpPage;
};

// In the order the fields stand in the window.
const FieldInfo Fields[] = {
    {2, u"Position #",
     u"Specifies the order in which items are presented.  Position numbers may include decimals "
     u"and can be sorted to occur in order at any time by clicking the 'Sort' button.",
     u"queposition.htm"},
    {5, u"Wording / File", u"Wording for the current item if applicable.", u"quewording.htm"},
    {3, u"Variable Name",
     u"Specify a unique variable name for this item.  This name will be used to identify data "
     u"collected for this item.",
     u"quename.htm"},
    {7, u"Background", u"You can specify a background image here.  Press F1 for help.", u"quebackground.htm"},
    {8, u"Backsound", u"You can specify a background soundfile here.  Press F1 for help.", u"quebacksound.htm"},
    {9, u"Backvideo", u"You can specify a background video file here.  Press F1 for help.", u"quebackvideo.htm"},
    {12, u"Randomize-W", u"The order of all items sharing the same number will be randomized.  Press F1 for help.",
     u"querwg.htm"},
    {13, u"Randomize-B",
     u"Items sharing the same number here define a group.  Groups will be presented in a random "
     u"order.  Press F1 for help.",
     u"querbg.htm"},
    {11, u"Parameter(s)",
     u"Additonal information required by cetain item types, optional for others.  Press F1 for "
     u"help.",
     u"queparameters.htm"},
    {6, u"File Name", u"Specify filename for the item here when required.", u"quefilename.htm"},
    {14, u"Omit Conditions", u"Specify experimental conditions in which this item is skipped.", u"queomit.htm"},
};

struct CheckInfo
{
    int column;
    const char *name;
    const char16_t *caption;
    const char16_t *toolTip;
    const char16_t *helpPage;
};

const CheckInfo Checks[] = {
    {15, "chkWriteData", u"Write data", u"Indicates whether data for this item is saved to the datafile.  ",
     u"quewritedata.htm"},
    {16, "ChkWriteRT", u"Reaction time",
     u"Indicates whether the reaction time for this item is written to the datafile.", u"quewritert.htm"},
    {17, "ChkWriteText", u"Write as Text",
     u"Indicates whether data should be treated as text.  Recommended for any item type that can "
     u"involve text input.  Not necessary for scale responses, numeric ratings etc.",
     u"quewritetext.htm"},
    {54, "chkGoBack", u"Allow 'GoBack'",
     u"Indicates whether the subject can go back to the previous item in the questionnaire. ", u"quegoback.htm"},
};

const char16_t *const ScalePages[] = {u"quelabel.htm", u"quetextlabel.htm", u"queskipto.htm"};

QString text16(const char16_t *text)
{
    return QString::fromUtf16(text);
}

Qt::CheckState checkStateOf(int value)
{
    return value == 1 ? Qt::Checked : (value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

int valueOf(Qt::CheckState state)
{
    return state == Qt::Checked ? 1 : (state == Qt::PartiallyChecked ? 2 : 0);
}

// The leading number of a text, blanks ignored; 0 when none can be read.
double leadingNumber(const QString &text)
{
    QString digits;
    bool point = false;
    for (const QChar ch : text) {
        if (ch == QLatin1Char(' ') || ch == QLatin1Char('\t'))
            continue;
        if ((ch == QLatin1Char('-') || ch == QLatin1Char('+')) && digits.isEmpty())
            digits.append(ch);
        else if (ch.isDigit() && ch.unicode() < 128)
            digits.append(ch);
        else if (ch == QLatin1Char('.') && !point) {
            point = true;
            digits.append(ch);
        } else
            break;
    }
    bool ok = false;
    const double value = digits.toDouble(&ok);
    return ok ? value : 0;
}

// A whole number read from a grid cell; 0 when it holds none.
int wholeNumber(const QString &text)
{
    return int(leadingNumber(text));
}

} // namespace

frmQueDetail::frmQueDetail(frmDocument &document, QWidget *parent)
    : QDialog(parent ? parent : &document), m_document(document), m_type(new QComboBox(this)),
      m_scale(new QTableWidget(ScaleRows, 3, this))
{
    setObjectName(QStringLiteral("frmQueDetail"));
    setWindowTitle(QStringLiteral("Item Detail"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const QFont font = EditorFont::fromSettings();

    auto *top = new QHBoxLayout;
    auto *fields = new QGridLayout;
    int line = 0;
    for (const FieldInfo &info : Fields) {
        auto *label = new QLabel(text16(info.label), this);
        label->setObjectName(QStringLiteral("lbField") + QString::number(info.column));
        label->setToolTip(text16(info.toolTip));
        QWidget *edit = nullptr;
        if (info.column == 5) {
            auto *wording = new QPlainTextEdit(this);
            wording->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            wording->setTabChangesFocus(true);
            wording->setFixedHeight(70);
            edit = wording;
        } else {
            auto *single = new QLineEdit(this);
            edit = single;
            if (info.column == 6)
                connect(single, &QLineEdit::textChanged, this, &frmQueDetail::fileNameChanged);
        }
        edit->setObjectName(QStringLiteral("txtField") + QString::number(info.column));
        edit->setFont(font);
        edit->installEventFilter(this);
        m_fields.insert(info.column, edit);
        m_fieldPages.insert(info.column, text16(info.helpPage));
        if (info.column == 2) {
            top->addWidget(label);
            top->addWidget(edit);
        } else if (info.column == 5) {
            // The wording's label stands at the top left; the box runs under the top row.
            top->insertWidget(0, label);
            top->insertStretch(1);
        } else {
            if (info.column == 3) {
                // The type list stands above the variable name.
                auto *typeLabel = new QLabel(QStringLiteral("Type"), this);
                typeLabel->setToolTip(QStringLiteral("Select an item type from the pull-down menu"));
                fields->addWidget(typeLabel, line, 0);
                fields->addWidget(m_type, line++, 1);
            }
            fields->addWidget(label, line, 0);
            fields->addWidget(edit, line++, 1);
        }
    }
    auto *checks = new QGridLayout;
    int index = 0;
    for (const CheckInfo &info : Checks) {
        auto *box = new QCheckBox(text16(info.caption), this);
        box->setObjectName(QString::fromLatin1(info.name));
        box->setToolTip(text16(info.toolTip));
        box->setTristate(true);
        box->installEventFilter(this);
        m_checks.insert(info.column, box);
        m_fieldPages.insert(info.column, text16(info.helpPage));
        // "Write data" above "Reaction time", "Allow 'GoBack'" above "Write as Text".
        static const int places[][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        checks->addWidget(box, places[index][0], places[index][1]);
        ++index;
    }
    top->addLayout(checks);

    m_type->setObjectName(QStringLiteral("pdQuestionType"));
    m_type->setEditable(true);
    m_type->setInsertPolicy(QComboBox::NoInsert);
    m_type->setToolTip(QStringLiteral("Select an item type from the pull-down menu"));
    m_type->setFont(font);
    m_type->installEventFilter(this);
    m_type->addItem(SelectType);
    const QList<ItemTypeRecord> &types = document.context().catalogue.ItemTypeCatalogue();
    for (int i = 1; i <= document.context().catalogue.ItemTypeCount(); ++i)
        m_type->addItem(types.at(i).ItemType);

    m_scale->setObjectName(QStringLiteral("Spread1"));
    m_scale->setFont(font);
    m_scale->setHorizontalHeaderLabels(
        {QStringLiteral("Label"), QStringLiteral("Text Label"), QStringLiteral("Skip to:")});
    m_scale->installEventFilter(this);
    // Text labels hold at most 255 characters.
    auto *cells = new DocumentGridDelegate(m_scale);
    cells->limitedFrom = cells->limitedTo = 2;
    m_scale->setItemDelegate(cells);
    for (int r = 0; r < ScaleRows; ++r) {
        for (int c = 0; c < 3; ++c) {
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(c == 1 ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                                          : Qt::Alignment(Qt::AlignCenter));
            m_scale->setItem(r, c, item);
        }
    }
    connect(m_scale, &QTableWidget::currentCellChanged, this, [this](int, int column) {
        if (column >= 0 && column < 3)
            m_document.context().help.CurrentHelpPage = text16(ScalePages[column]);
    });
    connect(m_scale, &QTableWidget::cellClicked, this, [this](int, int column) {
        if (column >= 0 && column < 3)
            m_document.context().help.CurrentHelpPage = text16(ScalePages[column]);
    });

    auto *navigation = new QHBoxLayout;
    const QList<std::pair<QString, QString>> buttons = {
        {QStringLiteral("|<"), QStringLiteral("Go to first item")},
        {QStringLiteral("<"), QStringLiteral("Go to previous item")},
        {QStringLiteral(">"), QStringLiteral("Go to next item")},
        {QStringLiteral(">|"), QStringLiteral("Go to last item")},
        {QStringLiteral("\u2713"), QStringLiteral("Close Details Form")},
        {QStringLiteral("&Help"), QStringLiteral("Opens Help File")},
    };
    for (int i = 1; i <= 6; ++i) {
        auto *button = new QPushButton(buttons.at(i - 1).first, this);
        button->setObjectName(QStringLiteral("cbNavigate") + QString::number(i));
        button->setToolTip(buttons.at(i - 1).second);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i]() { cbNavigate_Click(i); });
        m_navigate.insert(i, button);
        if (i <= 5)
            navigation->addWidget(button);
    }
    top->addWidget(m_navigate.value(6), 0, Qt::AlignTop);

    auto *right = new QVBoxLayout;
    right->addWidget(m_scale);
    right->addLayout(navigation);
    auto *middle = new QHBoxLayout;
    middle->addLayout(fields);
    middle->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_fields.value(5));
    layout->addLayout(middle);
    setFixedSize(598, 359);

    m_timer.setInterval(100);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &frmQueDetail::timerTick);

    setWindowIcon(document.windowIcon());
    QString title;
    if (EditorFont::captionTitle(document.record().Caption, title))
        setWindowTitle(QStringLiteral("Item Details -- ") + title);
    m_detailRow = qMax(1, int(document.record().CurrentRow));
    GetValues(m_detailRow);
    m_fields.value(2)->setFocus();
}

QString frmQueDetail::fieldText(int column) const
{
    QWidget *widget = m_fields.value(column);
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return line->text();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        return plain->toPlainText();
    return {};
}

void frmQueDetail::setFieldText(int column, const QString &text)
{
    QWidget *widget = m_fields.value(column);
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        line->setText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        plain->setPlainText(text);
}

bool frmQueDetail::isFieldEnabled(int column) const
{
    QWidget *widget = m_fields.value(column);
    return widget && widget->isEnabled();
}

void frmQueDetail::setFieldOpen(int column, bool open)
{
    QWidget *widget = m_fields.value(column);
    if (!widget)
        return;
    const EditorContext &context = m_document.context();
    const int state = open ? 0 : 1;
    widget->setEnabled(open);
    QPalette palette = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, QColor(context.FieldBackColor.at(state)));
        palette.setColor(group, QPalette::Text, QColor(context.FieldForeColor.at(state)));
    }
    widget->setPalette(palette);
}

QString frmQueDetail::scaleText(int row, int column) const
{
    return m_scale->item(row - 1, column - 1)->text();
}

void frmQueDetail::setScaleCell(int row, int column, const QString &text)
{
    m_scale->item(row - 1, column - 1)->setText(text);
}

void frmQueDetail::setScaleColours(int row, int column, bool open)
{
    const EditorContext &context = m_document.context();
    QTableWidgetItem *item = m_scale->item(row - 1, column - 1);
    item->setBackground(QColor(context.FieldBackColor.at(open ? 0 : 1)));
    item->setForeground(QColor(context.FieldForeColor.at(open ? 0 : 1)));
}

void frmQueDetail::setScaleLocked(int row, int column, bool locked)
{
    QTableWidgetItem *item = m_scale->item(row - 1, column - 1);
    item->setFlags(locked ? item->flags() & ~Qt::ItemIsEditable : item->flags() | Qt::ItemIsEditable);
}

bool frmQueDetail::isScaleLocked(int row, int column) const
{
    return !(m_scale->item(row - 1, column - 1)->flags() & Qt::ItemIsEditable);
}

double frmQueDetail::pointCount(const QString &parameters)
{
    const qsizetype p = parameters.indexOf(QLatin1Char('p'));
    if (p < 0)
        return 0;
    QString rest = parameters.mid(p + 1);
    const qsizetype end = std::min(rest.indexOf(QLatin1Char(',')) < 0 ? rest.size() : rest.indexOf(QLatin1Char(',')),
                                   rest.indexOf(QLatin1Char(')')) < 0 ? rest.size() : rest.indexOf(QLatin1Char(')')));
    return leadingNumber(rest.left(end));
}

void frmQueDetail::SetUpDetails()
{
    m_scale->clearSelection();
    const QString type = m_type->currentText();
    auto lockScale = [this](bool locked) {
        for (int r = 1; r <= ScaleRows; ++r)
            for (int c = 1; c <= 3; ++c)
                setScaleLocked(r, c, locked);
    };
    if (type == SelectType) {
        lockScale(true);
        for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
            if (it.key() == 2)
                continue;
            if (it.key() != 5)
                setFieldText(it.key(), None);
            setFieldOpen(it.key(), false);
        }
        for (QCheckBox *box : std::as_const(m_checks))
            box->setEnabled(false);
    } else {
        for (int column : {3, 11, 12, 13, 14})
            setFieldOpen(column, true);
        for (QCheckBox *box : std::as_const(m_checks))
            box->setEnabled(true);
        const int index = m_document.context().catalogue.findItemType(type);
        if (index == 0) {
            m_currentTypeIndex = 0;
            return;
        }
        m_currentTypeIndex = index;
        const ItemTypeRecord &entry = m_document.context().catalogue.ItemTypeCatalogue().at(index);
        const std::pair<int, bool> media[] = {
            {7, entry.BackGroundOpt}, {8, entry.BackSoundOpt}, {9, entry.BackVideoOpt}};
        for (const auto &[column, open] : media) {
            setFieldOpen(column, open);
            if (!open)
                setFieldText(column, None);
        }
        setFieldOpen(5, entry.WordingOpt);
        if (!entry.WordingOpt)
            setFieldText(5, fieldText(6));
        setFieldOpen(6, entry.FileNameOpt);
        if (!entry.FileNameOpt)
            setFieldText(6, None);
        lockScale(!entry.ScaleOpt);
    }
    for (int r = 1; r <= ScaleRows; ++r)
        for (int c = 1; c <= 3; ++c)
            setScaleColours(r, c, false);
    if (type == SelectType)
        return;
    const ItemTypeRecord &entry = m_document.context().catalogue.ItemTypeCatalogue().at(m_currentTypeIndex);
    if (fieldText(11) == None && entry.ParValReq)
        setFieldText(11, QStringLiteral("?"));
    if (fieldText(6) == None && entry.FileNameReq)
        setFieldText(6, QStringLiteral("?"));
    if (entry.ParValDef != None && fieldText(11) == QLatin1String("?"))
        setFieldText(11, entry.ParValDef);
    UpdateScale();
}

void frmQueDetail::UpdateScale()
{
    const QString type = m_type->currentText();
    if (type == SelectType)
        return;
    {
        // Moving the cell cursor here is no choice of the user's: the help
        // page stays the one last chosen.
        const QSignalBlocker blocker(m_scale);
        m_scale->setCurrentCell(0, 0);
    }
    const QString parameters = fieldText(11);
    const bool noPoints = !parameters.contains(QLatin1Char('p')) &&
                          (type == QLatin1String("Custom") || type == QLatin1String("Voice Response"));
    if (!isScaleLocked(1, 1) && !noPoints) {
        const double count = pointCount(parameters);
        for (int r = 1; r <= ScaleRows; ++r) {
            const bool open = r <= count;
            for (int c = 1; c <= 3; ++c) {
                setScaleColours(r, c, open);
                if (!open)
                    setScaleCell(r, c, None);
                else if (scaleText(r, c).isEmpty())
                    setScaleCell(r, c, c == 1 ? QString::number(r) : None);
            }
        }
        return;
    }
    for (int r = 2; r <= ScaleRows; ++r)
        for (int c = 1; c <= 3; ++c)
            setScaleCell(r, c, None);
    for (int c = 1; c <= 2; ++c) {
        setScaleColours(1, c, false);
        setScaleCell(1, c, None);
    }
    setScaleColours(1, 3, true);
    if (scaleText(1, 3).isEmpty())
        setScaleCell(1, 3, None);
    setScaleLocked(1, 3, false);
}

void frmQueDetail::GetValues(int row)
{
    m_type->setCurrentText(m_document.GetText(4, row));
    m_currentTypeIndex = m_document.context().catalogue.findItemType(m_type->currentText());
    for (int column : {2, 3, 5, 6, 7, 8, 9, 11, 12, 13, 14})
        setFieldText(column, m_document.GetText(column, row));
    for (int column : {15, 16, 54})
        m_checks.value(column)->setCheckState(checkStateOf(wholeNumber(m_document.GetText(column, row))));
    const int writeText = wholeNumber(m_document.GetText(17, row));
    m_checks.value(17)->setCheckState(checkStateOf(writeText > 0 ? writeText - 1 : 0));
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= ScaleRows; ++r)
            setScaleCell(r, c, m_document.GetText((c - 1) * 12 + 17 + r, row));
    SetUpDetails();
}

void frmQueDetail::SetValues(int row)
{
    m_document.SetText(2, row, fieldText(2));
    m_document.SetText(3, row, fieldText(3));
    m_document.SetText(4, row, m_type->currentText());
    for (int column : {5, 6, 7, 8, 9, 11, 12, 13, 14})
        m_document.SetText(column, row, fieldText(column));
    for (int column : {15, 16, 54})
        m_document.SetText(column, row, QString::number(valueOf(m_checks.value(column)->checkState())));
    m_document.SetText(17, row, QString::number(valueOf(m_checks.value(17)->checkState()) + 1));
    for (int c = 1; c <= 3; ++c) {
        for (int r = 1; r <= ScaleRows; ++r) {
            const QString text = scaleText(r, c);
            m_document.SetText((c - 1) * 12 + 17 + r, row, text.isEmpty() ? None : text);
        }
    }
    m_document.writeBackMarkedRows();
}

void frmQueDetail::cbNavigate_Click(int index)
{
    switch (index) {
    case 1:
        SetValues(m_detailRow);
        m_detailRow = 1;
        GetValues(m_detailRow);
        break;
    case 2:
        if (m_detailRow <= 1) {
            platform::MsgBox(QStringLiteral("You are at the first item in this questionnaire file."),
                             platform::Msg::OkOnly | platform::Msg::Information);
            return;
        }
        SetValues(m_detailRow);
        GetValues(--m_detailRow);
        break;
    case 3:
        if (m_detailRow >= m_document.DataRowCnt()) {
            platform::MsgBox(QStringLiteral("You are at the last item in this questionnaire file."),
                             platform::Msg::OkOnly | platform::Msg::Information);
            return;
        }
        SetValues(m_detailRow);
        GetValues(++m_detailRow);
        break;
    case 4:
        SetValues(m_detailRow);
        m_detailRow = qMax(1, m_document.DataRowCnt());
        GetValues(m_detailRow);
        break;
    case 5:
        SetValues(m_detailRow);
        m_document.Bar1_ButtonDown(QStringLiteral("Sort"), QStringLiteral("1"));
        accept();
        break;
    case 6:
        m_document.context().ShowHelp(QStringLiteral("queindex.htm"));
        break;
    default:
        break;
    }
}

void frmQueDetail::fileNameChanged()
{
    if (m_currentTypeIndex <= 0 || m_currentTypeIndex > m_document.context().catalogue.ItemTypeCount())
        return;
    if (m_document.context().catalogue.ItemTypeCatalogue().at(m_currentTypeIndex).WordEqFile)
        setFieldText(5, fieldText(6));
}

void frmQueDetail::parametersLeft()
{
    QString text = fieldText(11);
    const QString lower = text.toLower();
    if (lower != None && lower != QLatin1String("?")) {
        if (!text.startsWith(QLatin1Char('(')))
            text.prepend(QLatin1Char('('));
        if (!text.endsWith(QLatin1Char(')')))
            text.append(QLatin1Char(')'));
        setFieldText(11, text);
    }
    UpdateScale();
}

void frmQueDetail::timerTick()
{
    const QString text = m_type->currentText();
    if (text == m_typeTextOnFocus)
        return;
    if (m_document.context().catalogue.findItemType(text) > 0)
        formClick();
}

void frmQueDetail::formClick()
{
    m_fields.value(2)->setFocus();
}

QString frmQueDetail::helpPageOf(QObject *watched) const
{
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        if (it.value() == watched)
            return m_fieldPages.value(it.key());
    }
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it) {
        if (it.value() == watched)
            return m_fieldPages.value(it.key());
    }
    return {};
}

bool frmQueDetail::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_type) {
        if (event->type() == QEvent::FocusIn) {
            m_typeTextOnFocus = m_type->currentText();
            m_timer.start();
        } else if (event->type() == QEvent::FocusOut &&
                   static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
            m_timer.stop();
            if (!m_type->currentText().isEmpty())
                SetUpDetails();
        }
        return QDialog::eventFilter(watched, event);
    }
    if (watched == m_scale) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1)
            m_document.context().ShowHelp(m_document.context().help.CurrentHelpPage);
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        const QString page = helpPageOf(watched);
        if (!page.isEmpty())
            m_document.context().ShowHelp(page);
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        for (int column : {6, 7, 8, 9}) {
            if (watched != m_fields.value(column))
                continue;
            // A closed field still sees the mouse; it offers no picker.
            if (!m_fields.value(column)->isEnabled())
                return true;
            QString category;
            if (column == 6) {
                category = m_type->currentText();
                if (category.isEmpty() || category == SelectType)
                    category = QStringLiteral("All Files");
            } else {
                category = column == 7 ? QStringLiteral("Image File")
                                       : (column == 8 ? QStringLiteral("Sound File") : QStringLiteral("Movie"));
            }
            const QString path = docfiles::MediaFilePicker::BrowseForMediaFile(category, m_document.documentNumber(),
                                                                               m_document.mainWindow());
            if (!path.isEmpty())
                setFieldText(column, path);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == m_fields.value(11)) {
        parametersLeft();
    }
    return QDialog::eventFilter(watched, event);
}

void frmQueDetail::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Down)
        focusNextChild();
    else if (event->key() == Qt::Key_Up)
        focusPreviousChild();
    else
        QDialog::keyPressEvent(event);
}

void frmQueDetail::mousePressEvent(QMouseEvent *event)
{
    formClick();
    QDialog::mousePressEvent(event);
}

} // namespace editor
