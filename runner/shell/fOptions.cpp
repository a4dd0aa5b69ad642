#include "runner/shell/fOptions.h"

#include "platform/Database.h"
#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "runner/engine/ColourNumber.h"
#include "runner/engine/FileHelpers.h"
#include "runner/engine/NumberRules.h"
#include "runner/engine/SessionState.h"
#include "runner/shell/PasswordHash.h"
#include "runner/shell/PreferenceFile.h"
#include "runner/shell/fBlue.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace runner::shell {

using namespace Qt::StringLiterals;
using platform::Msg::Information;

namespace {

fOptions::ColourChooser &colourChooser()
{
    static fOptions::ColourChooser chooser;
    return chooser;
}

fOptions::FontChooser &fontChooser()
{
    static fOptions::FontChooser chooser;
    return chooser;
}

const QString OpenFailed = u"Error opening file.  Check disk space and try again"_s;
const QString SaveFailed = u"Error saving file."_s;

QString stylesFile(const QString &name)
{
    return QDir::cleanPath(PreferenceFile::stylesFolder() + u'/' + name);
}

void setColours(QWidget *widget, const QColor *back, const QColor *text)
{
    QPalette palette = widget->palette();
    if (back) {
        palette.setColor(QPalette::Window, *back);
        palette.setColor(QPalette::Base, *back);
        widget->setAutoFillBackground(true);
    }
    if (text) {
        palette.setColor(QPalette::WindowText, *text);
        palette.setColor(QPalette::Text, *text);
    }
    widget->setPalette(palette);
}

QVariant flag(bool value)
{
    return platform::Database::toStored(platform::FieldType::Boolean, value);
}

} // namespace

void fOptions::setChoosers(ColourChooser colour, FontChooser font)
{
    colourChooser() = std::move(colour);
    fontChooser() = std::move(font);
}

QString fOptions::ScratchPath()
{
    return stylesFile(u"temp.svp"_s);
}

QStringList fOptions::ItemEntries()
{
    return {u"Questionnaire Background"_s, u"Questionnaire Text"_s, u"Questionnaire Text Colour"_s,
            u"Input Background"_s,         u"Input Text"_s,         u"Input Text Colour"_s};
}

fOptions::fOptions(fBlue *mainWindow, bool quickStyleMode, QWidget *parent)
    : QDialog(parent ? parent : static_cast<QWidget *>(mainWindow),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_main(mainWindow), m_quickStyleMode(quickStyleMode)
{
    setObjectName(u"fOptions"_s);
    setWindowTitle(u"Preferences"_s);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(u"&File"_s);
    const auto addAction = [this, file](const char *name, const QString &caption, void (fOptions::*slot)()) {
        QAction *action = file->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, slot);
    };
    addAction("mnuOpenPref", u"&Open"_s, &fOptions::Open);
    addAction("mPrefSave", u"&Save"_s, &fOptions::Save);
    addAction("mnuPrefSaveAs", u"&Save As"_s, &fOptions::SaveAs);
    file->addSeparator();
    addAction("mnuPrefDelete", u"Delete File"_s, &fOptions::DeleteFile);
    layout->setMenuBar(menuBar);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(u"SSTab1"_s);
    auto *run = new QWidget;
    auto *sample = new QWidget;
    auto *misc = new QWidget;
    buildRunTab(run);
    buildSampleTab(sample);
    buildMiscTab(misc);
    SSTab1->addTab(run, u"Run"_s);
    SSTab1->addTab(sample, u" Fonts && Colours"_s);
    SSTab1->addTab(misc, u"Misc"_s);
    layout->addWidget(SSTab1);

    auto *buttons = new QHBoxLayout;
    const auto addButton = [this, buttons](const char *name, const QString &caption, auto slot) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
    };
    addButton("cbSave", u"&Save"_s, [this] { Save(); });
    addButton("cbSaveAs", u"Save &As"_s, [this] { SaveAs(); });
    addButton("cbOpen", u"&Open"_s, [this] { Open(); });
    addButton("cbCancel", u"&Close"_s, [this] { reject(); });
    layout->addLayout(buttons);

    mnuPrefFontChoice = new QMenu(u"&FontPop"_s, this);
    mnuPrefFontChoice->setObjectName(u"mnuPrefFontChoice"_s);
    QAction *font = mnuPrefFontChoice->addAction(u"Select Font"_s);
    font->setObjectName(u"mnuPrefFontFont"_s);
    connect(font, &QAction::triggered, this, [this] {
        Combo1->setCurrentIndex(m_sampleTarget == 2 ? 4 : 1);
        chooseFont(m_sampleTarget);
    });
    QAction *colour = mnuPrefFontChoice->addAction(u"Select Font Colour"_s);
    colour->setObjectName(u"mnuPrefFontColour"_s);
    connect(colour, &QAction::triggered, this, [this] {
        Combo1->setCurrentIndex(m_sampleTarget == 2 ? 4 : 1);
        chooseColour(m_sampleTarget == 2 ? Colour::InputText : Colour::QuestionText);
    });

    // Opening: the file in use is copied over the scratch copy.
    m_edited = engine::Session().CurrentPreferenceFile;
    if (openScratch(stylesFile(m_edited))) {
        if (m_quickStyleMode)
            m_edited = u"New"_s;
        ShowPreferenceRecord();
    } else {
        platform::MsgBox(OpenFailed, Information);
    }
}

fOptions::~fOptions() = default;

void fOptions::buildRunTab(QWidget *tab)
{
    auto *frame = new QGroupBox(u"Run Options"_s, tab);
    frame->setObjectName(u"SSFrame6"_s);
    auto *form = new QFormLayout(frame);
    const auto check = [frame, form](const char *name, const QString &caption) {
        auto *box = new QCheckBox(caption, frame);
        box->setObjectName(QLatin1String(name));
        form->addRow(box);
        return box;
    };
    chkEditMode = check("chkEditMode", u" On-the-fly editing of Word documents"_s);
    chkHideRats = check("chkHideRats", u" Hide Sorvanta-Rats"_s);
    chkDisable = check("chkDisable", u" Disable System Key Sequences"_s);
    chkClicktoEnd = check("chkClicktoEnd", u"Double-click to close Sorvanta"_s);
    txAlternateData = new QLineEdit(frame);
    txAlternateData->setObjectName(u"txAlternateData"_s);
    auto *browse = new QToolButton(frame);
    browse->setObjectName(u"cbBrowse(0)"_s);
    browse->setText(u"..."_s);
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString folder = BrowseForFolder(
            u"Select an alternate folder for data. Select Cancel to use experiment folder (default)."_s);
        if (!folder.isEmpty())
            txAlternateData->setText(folder);
    });
    auto *alternate = new QHBoxLayout;
    alternate->addWidget(txAlternateData);
    alternate->addWidget(browse);
    form->addRow(u"Use Alternate Data Folder"_s, alternate);
    txMachCode = new QLineEdit(frame);
    txMachCode->setObjectName(u"txMachCode"_s);
    txMachCode->setAlignment(Qt::AlignCenter);
    txMachCode->setMaxLength(3);
    form->addRow(u"Use Unique Machine Code (1-3 Characters)"_s, txMachCode);
    txExitPassword = new QLineEdit(frame);
    txExitPassword->setObjectName(u"txExitPassword"_s);
    txExitPassword->setAlignment(Qt::AlignCenter);
    txExitPassword->setEchoMode(QLineEdit::Password);
    connect(txExitPassword, &QLineEdit::textEdited, this, [this] { m_passwordEdited = true; });
    form->addRow(u"Password to exit experiments"_s, txExitPassword);
    auto *info = new QToolButton(frame);
    info->setObjectName(u"cbInfo(0)"_s);
    info->setText(u"?"_s);
    connect(info, &QToolButton::clicked, this, [] { engine::OpenHelpTopic(u"preferences_and_options.htm"_s); });
    form->addRow(info);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(frame);
}

void fOptions::buildSampleTab(QWidget *tab)
{
    auto *layout = new QVBoxLayout(tab);
    Combo1 = new QComboBox(tab);
    Combo1->setObjectName(u"Combo1"_s);
    Combo1->setPlaceholderText(u"Select item to modify"_s);
    connect(Combo1, &QComboBox::activated, this, &fOptions::itemChosen);
    layout->addWidget(Combo1);
    panSample = new QFrame(tab);
    panSample->setObjectName(u"panSample"_s);
    panSample->setFrameShape(QFrame::StyledPanel);
    panSample->setMinimumSize(420, 230);
    tbQ = new QFrame(panSample);
    tbQ->setObjectName(u"tbQ"_s);
    tbQ->setGeometry(10, 10, 400, 140);
    tbQ2 = new QFrame(tbQ);
    tbQ2->setObjectName(u"tbQ2"_s);
    tbQ2->setGeometry(5, 5, 390, 130);
    const QString texts[3] = {u"What is the meaning of life?  "_s, u"Not confident"_s, u"Very Confident"_s};
    const QRect places[3] = {QRect(10, 10, 370, 40), QRect(60, 70, 120, 24), QRect(60, 100, 120, 24)};
    for (int i = 0; i < 3; ++i) {
        txQ[i] = new QLabel(texts[i], tbQ2);
        txQ[i]->setObjectName(u"txQ(%1)"_s.arg(i));
        txQ[i]->setGeometry(places[i]);
    }
    for (int i = 0; i < 2; ++i) {
        bResponse[i] = new QPushButton(QString::number(i + 1), tbQ2);
        bResponse[i]->setObjectName(u"bResponse(%1)"_s.arg(i + 1));
        bResponse[i]->setGeometry(20, 70 + 30 * i, 30, 24);
        bResponse[i]->setFocusPolicy(Qt::NoFocus);
    }
    tbS = new QFrame(panSample);
    tbS->setObjectName(u"tbS"_s);
    tbS->setGeometry(10, 160, 400, 60);
    txS = new QLabel(u"The answer is 42."_s, tbS);
    txS->setObjectName(u"txS"_s);
    txS->setGeometry(10, 15, 380, 30);
    layout->addWidget(panSample);
    lTarget = new QLabel(u"Click an area to modify"_s, tab);
    lTarget->setObjectName(u"lTarget"_s);
    layout->addWidget(lTarget);
    for (QWidget *area : std::initializer_list<QWidget *>{panSample, tbQ, tbQ2, txQ[0], txQ[1], txQ[2], tbS, txS}) {
        area->setMouseTracking(true);
        area->setCursor(Qt::ArrowCursor);
        area->installEventFilter(this);
    }
    SSTab1->installEventFilter(this);
}

void fOptions::buildMiscTab(QWidget *tab)
{
    auto *frame = new QGroupBox(u"Where to Find Supporting Applications"_s, tab);
    frame->setObjectName(u"SSFrame5"_s);
    auto *form = new QFormLayout(frame);
    const auto folderRow = [this, frame, form](const char *name, int index, const QString &label,
                                               const QString &title) {
        auto *box = new QLineEdit(frame);
        box->setObjectName(QLatin1String(name));
        auto *browse = new QToolButton(frame);
        browse->setObjectName(u"cbBrowse(%1)"_s.arg(index));
        browse->setText(u"..."_s);
        connect(browse, &QToolButton::clicked, this, [this, box, title] {
            const QString folder = BrowseForFolder(title);
            if (!folder.isEmpty())
                box->setText(folder);
        });
        auto *row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(browse);
        form->addRow(label, row);
        return box;
    };
    tbWordDir =
        folderRow("tbWordDir", 2, u"Microsoft Word (winword.exe)"_s, u"Select folder containing Word (winword.exe)"_s);
    tbAccessDir = folderRow("tbAccessDir", 3, u"Corel Word Perfect (wpwin&x.exe)"_s,
                            u"Select folder containing WordPerfect (wpwin*.exe)"_s);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(frame);
}

bool fOptions::copyInto(const QString &from, const QString &to)
{
    QFile source(platform::PathHelper::resolve(from));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return false;
    // The target is whole or unchanged, never half written.
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size())
        return false;
    return target.commit();
}

bool fOptions::openScratch(const QString &from)
{
    m_recordShown = false;
    if (!copyInto(from, ScratchPath()))
        return false;
    m_record = engine::PreferenceSet();
    if (PreferenceFile::read(ScratchPath(), m_record, true) != PreferenceFile::Result::Ok)
        return false;
    m_storedPassword = m_record.ExitPassword;
    m_passwordEdited = false;
    // An older file's password in the clear is hashed in the scratch copy at once.
    if (!m_storedPassword.isEmpty() && !PasswordHash::isHash(m_storedPassword)) {
        m_storedPassword = PasswordHash::make(m_storedPassword);
        writeRecord({{u"svs_password"_s, m_storedPassword}});
    }
    m_recordShown = true;
    return true;
}

void fOptions::writeRecord(const QVariantMap &values)
{
    try {
        platform::Database db = platform::Database::open(ScratchPath());
        platform::Recordset rows = db.query(u"select rowid from [Options]"_s);
        rows.moveFirst();
        if (rows.eof())
            return;
        db.updateRow(u"Options"_s, rows.value(0).toLongLong(), values);
    } catch (const platform::DatabaseError &) {
        platform::MsgBox(SaveFailed, Information);
    }
}

void fOptions::commitPendingEdits()
{
    if (!m_recordShown)
        return;
    if (m_passwordEdited) {
        m_storedPassword = PasswordHash::make(txExitPassword->text());
        m_passwordEdited = false;
        txExitPassword->clear();
    }
    writeRecord({{u"svs_editable"_s, flag(chkEditMode->isChecked())},
                 {u"svs_hiderats"_s, flag(chkHideRats->isChecked())},
                 {u"svs_disablekeys"_s, flag(chkDisable->isChecked())},
                 {u"svs_doubleclick"_s, flag(chkClicktoEnd->isChecked())},
                 {u"svs_alternatedata"_s, txAlternateData->text()},
                 {u"svs_machcode"_s, txMachCode->text()},
                 {u"svs_password"_s, m_storedPassword},
                 {u"svs_winword"_s, tbWordDir->text()},
                 {u"svs_wordperfect"_s, tbAccessDir->text()}});
}

void fOptions::showSample()
{
    const QColor back1 = engine::ColourNumber::toColor(m_record.QuestionBackColour);
    const QColor text1 = engine::ColourNumber::toColor(m_record.QuestionTextColour);
    const QColor back2 = engine::ColourNumber::toColor(m_record.ResponseBackColour);
    const QColor text2 = engine::ColourNumber::toColor(m_record.ResponseTextColour);
    for (QLabel *label : txQ) {
        setColours(label, &back1, &text1);
        label->setFont(m_record.QuestionFont.toQFont());
    }
    // The scale labels take the width of their text in the chosen font, as
    // far as the question area reaches, so that no word is cut.
    for (QLabel *label : {txQ[1], txQ[2]}) {
        const int room = tbQ2->width() - label->x() - 5;
        label->resize(qMin(room, qMax(label->sizeHint().width(), 120)), qMax(label->sizeHint().height(), 24));
    }
    setColours(txS, &back2, &text2);
    txS->setFont(m_record.ResponseFont.toQFont());
    setColours(tbQ, &back1, nullptr);
    setColours(tbQ2, &back1, nullptr);
    setColours(tbS, &back2, nullptr);
}

void fOptions::ShowPreferenceRecord()
{
    if (!m_recordShown)
        return;
    showSample();
    chkEditMode->setChecked(m_record.EditMode);
    chkHideRats->setChecked(m_record.HideLogo);
    chkDisable->setChecked(m_record.DisableSystemKeys);
    bool doubleClick = false;
    try {
        platform::Database db = platform::Database::open(ScratchPath(), platform::Database::Mode::ReadOnly);
        platform::Recordset rows = db.query(u"select * from [Options]"_s);
        rows.moveFirst();
        if (!rows.eof() && rows.hasField(u"svs_doubleclick"_s))
            doubleClick = rows.value(u"svs_doubleclick"_s).toInt() != 0;
    } catch (const platform::DatabaseError &) {
    }
    chkClicktoEnd->setChecked(doubleClick);
    txAlternateData->setText(m_record.AlternateDataFolder);
    txMachCode->setText(m_record.StationCode.trimmed());
    txExitPassword->clear();
    txExitPassword->setPlaceholderText(m_storedPassword.isEmpty() ? QString() : u"(unchanged)"_s);
    tbWordDir->setText(m_record.WordFolder);
    tbAccessDir->setText(m_record.WordPerfectFolder);

    updateCaption();
    Combo1->clear();
    Combo1->addItems(ItemEntries());
    Combo1->setCurrentIndex(-1);
    SSTab1->setTabVisible(0, !m_quickStyleMode);
    SSTab1->setTabVisible(2, !m_quickStyleMode);
    if (m_quickStyleMode)
        SSTab1->setCurrentIndex(1);
}

void fOptions::updateCaption()
{
    if (!m_quickStyleMode)
        setWindowTitle(u"Option settings for "_s + m_edited);
    else
        setWindowTitle(m_edited == u"New" ? u"New QuickStyle File"_s : u"QuickStyle Settings for "_s + m_edited);
}

void fOptions::itemChosen(int index)
{
    switch (index) {
    case 0:
        chooseColour(Colour::QuestionBack);
        break;
    case 1:
        m_sampleTarget = 1;
        mnuPrefFontChoice->popup(QCursor::pos());
        break;
    case 2:
        chooseColour(Colour::QuestionText);
        break;
    case 3:
        chooseColour(Colour::InputBack);
        break;
    case 4:
        m_sampleTarget = 2;
        mnuPrefFontChoice->popup(QCursor::pos());
        break;
    case 5:
        chooseColour(Colour::InputText);
        break;
    default:
        break;
    }
}

void fOptions::chooseColour(Colour which)
{
    if (!m_recordShown)
        return;
    if (which == Colour::QuestionBack)
        Combo1->setCurrentIndex(0);
    else if (which == Colour::InputBack)
        Combo1->setCurrentIndex(3);
    // In the order of Colour: the record's field and its column.
    static const struct
    {
        qint32 engine::PreferenceSet::*field;
        const char *column;
    } targets[] = {{&engine::PreferenceSet::QuestionBackColour, "svs_bcolour1"},
                   {&engine::PreferenceSet::ResponseBackColour, "svs_bcolour2"},
                   {&engine::PreferenceSet::QuestionTextColour, "svs_fcolour1"},
                   {&engine::PreferenceSet::ResponseTextColour, "svs_fcolour2"}};
    qint32 *field = &(m_record.*targets[int(which)].field);
    const QString name = QLatin1String(targets[int(which)].column);
    const QColor initial = engine::ColourNumber::toColor(*field);
    std::optional<QColor> chosen;
    if (colourChooser()) {
        chosen = colourChooser()(initial);
    } else {
        const QColor colour = QColorDialog::getColor(initial, this);
        if (colour.isValid())
            chosen = colour;
    }
    if (!chosen || !chosen->isValid())
        return;
    *field = engine::ColourNumber::fromColor(*chosen);
    writeRecord({{name, *field}});
    showSample();
}

void fOptions::chooseFont(int target)
{
    if (!m_recordShown || (target != 1 && target != 2))
        return;
    engine::PreferenceFont &font = target == 1 ? m_record.QuestionFont : m_record.ResponseFont;
    QFont initial = font.toQFont();
    initial.setPointSizeF(engine::NumberRules::RoundHalfEven(font.Size));
    std::optional<QFont> chosen;
    if (fontChooser()) {
        chosen = fontChooser()(initial);
    } else {
        bool ok = false;
        const QFont picked = QFontDialog::getFont(&ok, initial, this);
        if (ok)
            chosen = picked;
    }
    if (!chosen)
        return;
    // The running session keeps its fonts until the file in use is saved.
    font.Name = chosen->family();
    font.Bold = chosen->bold();
    font.Italic = chosen->italic();
    font.Size = float(chosen->pointSizeF());
    const QString n = QString::number(target);
    writeRecord({{u"svs_fontname"_s + n, font.Name},
                 {u"svs_fontbold"_s + n, flag(font.Bold)},
                 {u"svs_fontitalic"_s + n, flag(font.Italic)},
                 {u"svs_fontsize"_s + n, font.Size}});
    showSample();
}

bool shell::fOptions::endsWith(const QString &name, const char *extension)
{
    return name.right(4).toLower() == QLatin1String(extension);
}

void shell::fOptions::Save()
{
    if (m_quickStyleMode) {
        SaveAs();
        return;
    }
    commitPendingEdits();
    const QString question = m_edited == u"default.svp" ? u"Save changes to the default preferences file?"_s
                                                        : u"Save changes to "_s + m_edited + u"?"_s;
    if (platform::MsgBox(question, platform::Msg::OkCancel | platform::Msg::Question) != platform::Msg::Ok)
        return;
    if (!copyInto(ScratchPath(), stylesFile(m_edited))) {
        platform::MsgBox(SaveFailed, Information);
        return;
    }
    if (m_edited == engine::Session().CurrentPreferenceFile)
        ApplyEditingPrefs();
}

void shell::fOptions::SaveAs()
{
    commitPendingEdits();
    const QString filter =
        m_quickStyleMode
            ? u"Sorvanta QuickStyle (*.svq)|*.svq|All files (*.*)|*.*|"_s
            : u"Sorvanta Preference Files (*.svp)|*.svp|Sorvanta QuickStyle (*.svq)|*.svq|All files (*.*)|*.*|"_s;
    const QString chosen = platform::DialogService::instance().GetSaveFileName(u"Save As"_s, QString(), filter);
    if (chosen.isEmpty())
        return;
    const QString name = QFileInfo(chosen).fileName();
    QString target;
    if (endsWith(chosen, ".svp")) {
        m_quickStyleMode = false;
        target = stylesFile(name);
    } else if (endsWith(chosen, ".svq")) {
        m_quickStyleMode = true;
        target = chosen;
    } else {
        platform::MsgBox(SaveFailed, Information);
        return;
    }
    m_edited = name;
    if (name.toLower() == u"temp.svp" || !copyInto(ScratchPath(), target)) {
        platform::MsgBox(SaveFailed, Information);
        return;
    }
    updateCaption();
    if (m_edited == engine::Session().CurrentPreferenceFile)
        ApplyEditingPrefs();
    ShowPreferenceRecord();
}

void shell::fOptions::Open()
{
    const QString filter =
        m_quickStyleMode
            ? u"Sorvanta QuickStyle (*.svq)|*.svq|Sorvanta Preference Files (*.svp)|*.svp|All files (*.*)|*.*|"_s
            : u"Sorvanta Preference Files (*.svp)|*.svp|Sorvanta QuickStyle (*.svq)|*.svq|All files (*.*)|*.*|"_s;
    const QString chosen = platform::DialogService::instance().GetOpenFileName(u"Open"_s, QString(), filter);
    if (chosen.isEmpty())
        return;
    const QString name = QFileInfo(chosen).fileName();
    if (name.toLower() == u"temp.svp") {
        platform::MsgBox(u"This is a temporary file and it can not be edited"_s, Information);
        return;
    }
    m_edited = name;
    if (!openScratch(chosen)) {
        platform::MsgBox(OpenFailed, Information);
        return;
    }
    if (endsWith(name, ".svp"))
        m_quickStyleMode = false;
    else if (endsWith(name, ".svq"))
        m_quickStyleMode = true;
    ShowPreferenceRecord();
}

void shell::fOptions::DeleteFile()
{
    if (m_edited.toLower() == u"default.svp") {
        platform::MsgBox(u"You can not delete the default preferences file.  That would be bad."_s, Information);
        return;
    }
    if (platform::MsgBox(u"Delete the current preferences file?"_s,
                         platform::Msg::OkCancel | platform::Msg::Question) != platform::Msg::Ok)
        return;
    engine::RecycleFile(stylesFile(m_edited));
    Open();
}

QString shell::fOptions::BrowseForFolder(const QString &title)
{
    return platform::DialogService::instance().GetExistingFolder(title, QString());
}

void shell::fOptions::ApplyEditingPrefs()
{
    commitPendingEdits();
    shell::PreferenceFile::read(ScratchPath(), engine::Session().Preferences, true);
    if (m_main)
        m_main->ShowEditModeAndLogo();
}

QString shell::fOptions::targetAt(QWidget *area) const
{
    // The innermost of the sample's areas that holds the widget; a numbered
    // button belongs to the question area around it.
    for (QWidget *w = area; w && w != this; w = w->parentWidget()) {
        if (w == txQ[0] || w == txQ[1] || w == txQ[2])
            return u"Questionnaire Text"_s;
        if (w == tbQ || w == tbQ2)
            return u"Questionnaire Background"_s;
        if (w == txS)
            return u"Input Text"_s;
        if (w == tbS)
            return u"Input Background"_s;
        if (w == panSample || w == SSTab1)
            break;
    }
    return u"Click an area to modify"_s;
}

bool shell::fOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        // A move that a label or frame does not take goes on to the areas
        // around it, each of which sees it here: every one of them names
        // the area under the mouse, so the innermost one's name stays.
        auto *area = static_cast<QWidget *>(watched);
        const QPointF at = event->type() == QEvent::MouseMove ? static_cast<QMouseEvent *>(event)->position()
                                                              : static_cast<QEnterEvent *>(event)->position();
        QWidget *under = area->childAt(at.toPoint());
        lTarget->setText(targetAt(under ? under : area));
    } else if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == tbQ || watched == tbQ2) {
            chooseColour(Colour::QuestionBack);
            return true;
        }
        if (watched == tbS) {
            chooseColour(Colour::InputBack);
            return true;
        }
        if (watched == txQ[0] || watched == txQ[1] || watched == txQ[2] || watched == txS) {
            m_sampleTarget = watched == txS ? 2 : 1;
            mnuPrefFontChoice->popup(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void shell::fOptions::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        engine::OpenHelpTopic(u"preferences_and_options.htm"_s);
        return;
    }
    QDialog::keyPressEvent(event);
}

void shell::fOptions::done(int result)
{
    QDialog::done(result);
    if (m_main)
        m_main->RefreshPreferencesMenu();
}

} // namespace runner::shell
