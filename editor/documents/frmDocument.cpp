#include "editor/documents/frmDocument.h"

#include "docfiles/DocumentTable.h"
#include "docfiles/FileOperations.h"
#include "docfiles/MediaFilePicker.h"
#include "editor/documents/DocumentGrid.h"
#include "editor/documents/DocumentGridDelegate.h"
#include "editor/documents/DocumentGridModel.h"
#include "editor/documents/DocumentInfoDialog.h"
#include "editor/documents/EditorFont.h"
#include "editor/documents/GridCopyBuffer.h"
#include "editor/documents/frmExpDetail.h"
#include "editor/documents/frmQueDetail.h"
#include "editor/shell/EditorContext.h"
#include "editor/shell/RecentFiles.h"
#include "editor/shell/frmMain.h"
#include "platform/DialogService.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QVBoxLayout>

namespace editor {

namespace {

using docfiles::DocumentKind;

bool numberOf(const QString &text, double &value)
{
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok;
}

// A number cell is blank when it is empty or holds 0.
bool blankNumber(const QString &text)
{
    double value = 0;
    return text.trimmed().isEmpty() || (numberOf(text, value) && value == 0);
}

QString numberText(double value)
{
    return DocumentGridModel::cellText(platform::FieldType::Single, value);
}

// The row above's number plus 1, or 1 when the row above holds no usable number.
QString nextNumber(const QString &above)
{
    double value = 0;
    if (numberOf(above, value) && value != 0)
        return numberText(value + 1);
    return QStringLiteral("1");
}

void reportDatabaseError(const platform::DatabaseError &error)
{
    platform::MsgBox(QString::number(error.number()) + QStringLiteral(" ") + error.description(),
                     platform::Msg::OkOnly | platform::Msg::Critical);
}

} // namespace

frmDocument::frmDocument(frmMain &main, EditorContext &context, int documentNumber)
    : DocumentWindow(documentNumber), m_main(main), m_context(context), m_model(new DocumentGridModel(this)),
      m_delegate(new DocumentGridDelegate(this)), m_grid(new DocumentGrid(this)), m_bar(new QWidget(this))
{
    setObjectName(QStringLiteral("frmDocument"));
    m_bar->setObjectName(QStringLiteral("Bar1"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_bar, 0, Qt::AlignTop);
    m_grid->setItemDelegate(m_delegate);
    m_grid->keyHandler = [this](QKeyEvent *event) { return gridKey(event); };
    connect(m_grid, &DocumentGrid::textDropped, this, &frmDocument::textDropped);
    connect(m_grid, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { cellDoubleClicked(index.column() + 1, index.row() + 1); });
    connect(m_grid->verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int section) { cellDoubleClicked(0, section + 1); });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int section) { cellDoubleClicked(section + 1, 0); });
    connect(m_model, &DocumentGridModel::cellEdited, this, &frmDocument::cellEdited);
    connect(m_delegate, &QAbstractItemDelegate::closeEditor, this, [this]() { writeBackMarkedRows(); });
    formLoad();
    m_loading = false;
}

frmDocument::~frmDocument() = default;

QSize frmDocument::sizeHint() const
{
    // The multiple-document area opens the window at the size its layout asks for.
    return m_layoutSize.isValid() ? m_layoutSize : DocumentWindow::sizeHint();
}

docfiles::DocumentRecord &frmDocument::record() const
{
    return docfiles::DocumentTable::instance().record(documentNumber());
}

bool frmDocument::isQuestionnaire() const
{
    return record().Kind == DocumentKind::Questionnaire;
}

void frmDocument::formLoad()
{
    m_grid->setFont(EditorFont::fromSettings());

    docfiles::DocumentRecord &document = record();
    setProperty("Tag", QString::number(documentNumber()));
    setWindowTitle(document.Caption);
    const bool questionnaire = document.Kind == DocumentKind::Questionnaire;
    m_context.help.CurrentHelpPage =
        questionnaire ? QStringLiteral("queposition.htm") : QStringLiteral("expposition.htm");
    if (document.IsNew) {
        try {
            if (questionnaire)
                docfiles::FileOperations::CreateQuestionnaireFile(documentNumber(), 1);
            else
                docfiles::FileOperations::CreateExperimentFile(documentNumber(), 1);
        } catch (const std::exception &) {
            // The window still opens on an empty grid; saving reports the missing copy.
        }
    }
    if (questionnaire)
        OpenFormatQUE();
    else
        OpenFormatEXP();
    m_context.PreviewZoomChoice = 8;
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 1));
}

void frmDocument::FormatForm1()
{
    if (m_bar->layout())
        return;
    auto *column = new QVBoxLayout(m_bar);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(0);
    const QList<QPair<QString, QString>> buttons = {
        {QStringLiteral("Info"), QStringLiteral("Info")},    {QStringLiteral("Details"), QStringLiteral("Details")},
        {QStringLiteral("Sort"), QStringLiteral("Sort")},    {QStringLiteral("Renum"), QStringLiteral("ReNum")},
        {QStringLiteral("Print"), QStringLiteral("Print")},  {QStringLiteral("Help"), QStringLiteral("Help")},
        {QStringLiteral("Save"), QStringLiteral("Save")},    {QStringLiteral("SaveAs"), QStringLiteral("SaveAs")},
        {QStringLiteral("Ok"), QStringLiteral("\u2713 Ok")},
    };
    for (const auto &[name, label] : buttons) {
        auto *button = new QToolButton(m_bar);
        button->setObjectName(QStringLiteral("Bar1_") + name);
        button->setText(label);
        button->setFixedSize(96, 38);
        button->setStyleSheet(QStringLiteral("QToolButton { font-weight: bold; color: #000080; background: #d4d0c8; }"
                                             "QToolButton:pressed { color: white; }"
                                             "QToolButton:disabled { color: grey; }"));
        const QString buttonName = name;
        connect(button, &QToolButton::clicked, this,
                [this, buttonName]() { Bar1_ButtonDown(buttonName, QStringLiteral("1")); });
        column->addWidget(button);
    }
    m_bar->setFixedSize(100, 360);
    DAutoSave = true;
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

void frmDocument::FormatForm2()
{
    try {
        m_model->refresh();
    } catch (const platform::DatabaseError &) {
    }
    m_defaultRowHeight = m_grid->verticalHeader()->defaultSectionSize();
    const int gridWidth = m_grid->property("layoutWidth").toInt() + 20;
    m_grid->setMinimumWidth(qMin(gridWidth, 200));
    m_layoutSize = QSize(m_bar->width() + gridWidth + 20, m_bar->height() + 13);
    resize(m_layoutSize);
    setMinimumHeight(m_bar->height() + 7);
}

void frmDocument::bindGrid(const QList<int> &widths, int gridWidth)
{
    FormatForm1();
    const docfiles::DocumentRecord &document = record();
    try {
        m_model->bind(document.WorkingPath, document.Kind);
    } catch (const platform::DatabaseError &) {
        // An unreadable working copy leaves an empty grid in a window of the usual size.
    }
    m_grid->setModel(m_model);
    m_delegate->numberColumns.clear();
    for (int c = 2; c <= m_model->MaxCols(); ++c) {
        if (m_model->isNumberColumn(c))
            m_delegate->numberColumns.append(c);
    }
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (previous.isValid())
                    cellLeft(previous.column() + 1, previous.row() + 1, current.column() + 1, current.row() + 1);
            });
    record().ColumnVisible = QVector<qint16>(m_model->MaxCols(), qint16(-1));
    if (m_model->MaxCols() > 0)
        m_grid->setColumnHidden(0, true);
    for (int i = 0; i < widths.size(); ++i)
        m_grid->setColumnWidth(i + 1, widths.at(i));
    m_grid->setProperty("layoutWidth", gridWidth);
    m_main.setStatusTimerEnabled(true);
    FormatForm2();
}

void frmDocument::OpenFormatEXP()
{
    m_delegate->itemTypeColumn = 0;
    m_delegate->multiLineColumn = 0;
    m_delegate->limitedFrom = 5;
    m_delegate->limitedTo = 10;
    bindGrid({75, 75, 270}, 445);
    const QStringList headings = {QStringLiteral("Condition"), QStringLiteral("Position"), QStringLiteral("File Name")};
    for (int i = 0; i < headings.size(); ++i)
        m_model->setHeaderData(i + 1, Qt::Horizontal, headings.at(i));
}

void frmDocument::OpenFormatQUE()
{
    m_delegate->itemTypeColumn = 4;
    m_delegate->itemTypes = QStringList{QStringLiteral("Select Type")};
    const QList<ItemTypeRecord> &types = m_context.catalogue.ItemTypeCatalogue();
    for (int i = 1; i <= m_context.catalogue.ItemTypeCount(); ++i)
        m_delegate->itemTypes.append(types.at(i).ItemType);
    m_delegate->multiLineColumn = 5;
    m_delegate->limitedFrom = 6;
    m_delegate->limitedTo = 54;
    bindGrid({70, 70, 120, 210}, 495);
    const QStringList headings = {QStringLiteral("Position"), QStringLiteral("Name"), QStringLiteral("Item Type"),
                                  QStringLiteral("Question Wording / File Name")};
    for (int i = 0; i < headings.size(); ++i)
        m_model->setHeaderData(i + 1, Qt::Horizontal, headings.at(i));
}

QString frmDocument::GetText(int column, int row) const
{
    return m_model->GetText(column, row);
}

bool frmDocument::SetText(int column, int row, const QString &text)
{
    return m_model->SetText(column, row, text);
}

int frmDocument::DataRowCnt() const
{
    return m_model->DataRowCnt();
}

int frmDocument::MaxCols() const
{
    return m_model->MaxCols();
}

void frmDocument::markModified()
{
    if (!m_loading)
        record().Modified = true;
}

bool frmDocument::writeBackMarkedRows()
{
    // A new record gets its defaults before it is added, as the grid's
    // validation does when a row is inserted.
    for (int row : m_model->markedRows()) {
        if (m_model->isNewRow(row))
            fillRows(row, row);
    }
    try {
        m_model->writeBack();
        return true;
    } catch (const platform::DatabaseError &error) {
        reportDatabaseError(error);
        return false;
    }
}

void frmDocument::FillInValues(int mode)
{
    int first = 1, last = DataRowCnt();
    if (mode == 1) {
        first = last = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() + 1 : 1;
        if (first > DataRowCnt())
            first = last = 0;
    }
    DAutoSave = false;
    if (first >= 1)
        fillRows(first, last);
    writeBackMarkedRows();
}

void frmDocument::fillRows(int first, int last)
{
    const bool questionnaire = isQuestionnaire();
    const QString none = QStringLiteral("none");
    for (int r = first; r <= last && r <= DataRowCnt(); ++r) {
        QStringList buffer;
        for (int c = 1; c <= MaxCols(); ++c)
            buffer.append(GetText(c, r));
        auto cell = [&buffer](int column) -> QString & { return buffer[column - 1]; };
        auto above = [this, questionnaire, r](int column) {
            if (r > 1)
                return GetText(column, r - 1);
            // The header row's captions are no usable values.
            if (questionnaire)
                return column == 2 ? QStringLiteral("Position") : QString();
            return column == 2 ? QStringLiteral("Condition") : QStringLiteral("Position");
        };
        auto blankText = [&](int column) {
            if (column <= buffer.size() && cell(column).isEmpty())
                cell(column) = none;
        };
        if (!questionnaire) {
            if (buffer.size() < 10)
                continue;
            if (cell(2).isEmpty()) {
                const QString previous = above(2);
                cell(2) = previous.isEmpty() || previous == QLatin1String("Condition") ? QStringLiteral("1") : previous;
            }
            if (blankNumber(cell(3)))
                cell(3) = nextNumber(above(3));
            if (cell(4).isEmpty())
                cell(4) = QStringLiteral("?");
            for (int c = 5; c <= 10; ++c)
                blankText(c);
        } else {
            if (buffer.size() < 54)
                continue;
            if (blankNumber(cell(2)))
                cell(2) = nextNumber(above(2));
            if (cell(3).isEmpty())
                cell(3) = QStringLiteral("?");
            if (cell(4).isEmpty())
                cell(4) = QStringLiteral("Select Type");
            for (int c = 5; c <= 14; ++c)
                blankText(c);
            if (cell(15) == QLatin1String("2"))
                cell(15) = QStringLiteral("1");
            if (cell(16) == QLatin1String("2"))
                cell(16) = QStringLiteral("0");
            if (blankNumber(cell(17)))
                cell(17) = QStringLiteral("2");
            if (cell(54) == QLatin1String("2"))
                cell(54) = QStringLiteral("0");
            for (int i = 1; i <= 12; ++i) {
                blankText(17 + i);
                blankText(29 + i);
                blankText(41 + i);
            }
        }
        // Every filled cell marks its row, so that no default is lost.
        for (int c = 2; c <= MaxCols(); ++c)
            SetText(c, r, buffer.at(c - 1));
    }
}

void frmDocument::CommitAllRows()
{
    m_delegate->commitActiveEditor();
    const QModelIndex current = m_grid->currentIndex();
    if (current.isValid())
        copyTwinCell(current.column() + 1, current.row() + 1);
    for (int r = 1; r <= DataRowCnt(); ++r)
        m_model->SetCellDirtyFlag(r);
    writeBackMarkedRows();
    FillInValues(2);
}

void frmDocument::Bar1_ButtonDown(const QString &buttonName, const QString &)
{
    m_delegate->commitActiveEditor();
    FillInValues(2);
    if (buttonName != QLatin1String("Ok"))
        record().Modified = true;
    m_main.PlayClickSound(QStringLiteral("CLICK"));
    docfiles::DocumentOperations &operations = m_main.operations();
    if (buttonName == QLatin1String("Info")) {
        showInfo();
    } else if (buttonName == QLatin1String("Print")) {
        m_main.mnuFilePrint_Click();
    } else if (buttonName == QLatin1String("Sort")) {
        sortRows();
        CommitAllRows();
    } else if (buttonName == QLatin1String("Ok")) {
        CommitAllRows();
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    } else if (buttonName == QLatin1String("Help")) {
        m_context.ShowHelp(m_context.help.CurrentHelpPage);
    } else if (buttonName == QLatin1String("Renum")) {
        renumber();
    } else if (buttonName == QLatin1String("Details")) {
        CommitAllRows();
        const QModelIndex current = m_grid->currentIndex();
        record().CurrentRow = qBound(1, current.isValid() ? current.row() + 1 : 1, qMax(1, DataRowCnt()));
        showDetails();
    } else if (buttonName == QLatin1String("Save")) {
        CommitAllRows();
        CommitAllRows();
        // Rows that could not be written keep their marks: the file is not
        // replaced by a copy that lacks them.
        if (m_model->markedRows().isEmpty())
            operations.SaveDocument(documentNumber(), false);
    } else if (buttonName == QLatin1String("SaveAs")) {
        CommitAllRows();
        if (m_model->markedRows().isEmpty())
            operations.SaveDocumentAs(documentNumber());
    }
}

void frmDocument::showInfo()
{
    DocumentInfoDialog dialog(*this);
    dialog.exec();
}

void frmDocument::showDetails()
{
    if (isQuestionnaire()) {
        frmQueDetail dialog(*this);
        dialog.exec();
    } else {
        frmExpDetail dialog(*this);
        dialog.exec();
    }
}

void frmDocument::sortRows()
{
    m_delegate->commitActiveEditor();
    if (isQuestionnaire())
        m_model->sortRows({2});
    else
        m_model->sortRows({2, 3});
}

void frmDocument::renumber()
{
    const int rows = DataRowCnt();
    if (rows <= 1)
        return;
    if (isQuestionnaire()) {
        for (int i = 1; i <= rows; ++i)
            SetText(2, i, QString::number(i));
    } else {
        SetText(3, 1, QStringLiteral("1"));
        for (int i = 2; i <= rows; ++i) {
            double previous = 0;
            numberOf(GetText(3, i - 1), previous);
            SetText(3, i, GetText(2, i - 1) == GetText(2, i) ? numberText(previous + 1) : QStringLiteral("1"));
            m_model->SetCellDirtyFlag(i);
        }
    }
    CommitAllRows();
}

QString frmDocument::browse(QString category)
{
    return docfiles::MediaFilePicker::BrowseForMediaFile(category, documentNumber(), m_main);
}

void frmDocument::cellDoubleClicked(int column, int row)
{
    markModified();
    const bool questionnaire = isQuestionnaire();
    if (column == 0 || column == 2 || column == 3) {
        record().CurrentRow = row;
        if (questionnaire && row >= 1 && GetText(4, row).isEmpty())
            SetText(4, row, QStringLiteral("Select Type"));
        CommitAllRows();
        showDetails();
        return;
    }
    if (row < 1)
        return;
    const QModelIndex index = m_model->index(row - 1, column - 1);
    if (questionnaire && column >= 5 && column <= 9) {
        static const QStringList categories = {QString(), QString(), QStringLiteral("Image File"),
                                               QStringLiteral("Sound File"), QStringLiteral("Movie")};
        const QString path = browse(column <= 6 ? GetText(4, row) : categories.at(column - 5));
        if (!path.isEmpty()) {
            SetText(column, row, path);
            if (column == 5)
                SetText(6, row, path);
            writeBackMarkedRows();
        }
    } else if (!questionnaire && column >= 4 && column <= 7) {
        static const QStringList categories = {QStringLiteral("All Files"), QStringLiteral("Image File"),
                                               QStringLiteral("Sound File"), QStringLiteral("Movie")};
        const QString path = browse(categories.at(column - 4));
        if (!path.isEmpty())
            SetText(column, row, path);
        m_model->SetCellDirtyFlag(row);
        DAutoSave = false;
        writeBackMarkedRows();
    } else if (index.isValid() && (m_model->flags(index) & Qt::ItemIsEditable)) {
        m_grid->edit(index);
    }
}

void frmDocument::cellLeft(int column, int row, int newColumn, int newRow)
{
    const int kind = int(record().Kind);
    if (newColumn > 0)
        m_context.help.CurrentHelpPage = m_context.help.HelpTopicTable(kind, newColumn);
    markModified();
    if (isQuestionnaire()) {
        if ((column == 15 || column == 16 || column == 54) && row <= DataRowCnt() &&
            GetText(column, row) == QLatin1String("2"))
            SetText(column, row, QStringLiteral("0"));
        if (row >= 1 && m_grid->rowHeight(row - 1) != m_defaultRowHeight)
            m_grid->setRowHeight(row - 1, m_defaultRowHeight);
        if (newColumn == 5 && newRow >= 1) {
            const int needed = m_grid->rowTextHeight(newRow - 1);
            if (needed > 1.5 * m_defaultRowHeight)
                m_grid->setRowHeight(newRow - 1, needed);
        }
    }
    if (newRow == row)
        return;
    copyTwinCell(column, row);
    writeBackMarkedRows();
}

void frmDocument::copyTwinCell(int column, int row)
{
    // For item types whose wording is their file name, the edited one of
    // the two cells is copied into the other before the row is written.
    if (isQuestionnaire() && (column == 5 || column == 6) && row >= 1 && row <= DataRowCnt()) {
        const int type = m_context.catalogue.findItemType(GetText(4, row));
        if (type > 0 && m_context.catalogue.ItemTypeCatalogue().at(type).WordEqFile)
            SetText(column == 6 ? 5 : 6, row, GetText(column, row));
    }
}

void frmDocument::cellEdited(int column, int row)
{
    markModified();
    if (isQuestionnaire() && column == 5) {
        const int type = m_context.catalogue.findItemType(GetText(4, row));
        if (type > 0 && !m_context.catalogue.ItemTypeCatalogue().at(type).WordingOpt)
            SetText(6, row, GetText(5, row));
    }
    DAutoSave = false;
    // While a cell is being typed into, the row stays marked and is written
    // when the editor closes: one statement per edit, not per keystroke.
    if (!m_delegate->activeEditor())
        writeBackMarkedRows();
}

bool frmDocument::gridKey(QKeyEvent *event)
{
    markModified();
    if (event->key() == Qt::Key_F1) {
        m_context.ShowHelp(m_context.help.CurrentHelpPage);
    } else if (event->key() == Qt::Key_Delete && m_grid->selectedBlock().col == -1) {
        m_main.mnuEditDelete_Click();
        markModified();
    }
    return false;
}

void frmDocument::textDropped(int column, int row, const QString &text)
{
    markModified();
    if (!SetText(column, row, text))
        platform::MsgBox(QStringLiteral("Can’t set update dropped data. Try copying and pasting instead"),
                         platform::Msg::OkOnly | platform::Msg::Information, QStringLiteral("Error"));
    writeBackMarkedRows();
}

void frmDocument::closeEvent(QCloseEvent *event)
{
    docfiles::DocumentOperations &operations = m_main.operations();
    operations.setSaveSucceeded(true);
    // The text being typed is part of the document the question is about.
    m_delegate->commitActiveEditor();
    docfiles::DocumentRecord &document = record();
    if (document.Modified) {
        const int answer =
            platform::MsgBox(QStringLiteral("Save ") + document.Title + QStringLiteral(" before closing?"),
                             platform::Msg::YesNoCancel | platform::Msg::Question);
        if (answer == platform::Msg::Cancel) {
            event->ignore();
            return;
        }
        if (answer == platform::Msg::Yes) {
            // Every row, the last edit included, reaches the working copy
            // before the copy goes over the file.
            CommitAllRows();
            if (!m_model->markedRows().isEmpty()) {
                event->ignore();
                return;
            }
            operations.SaveDocument(documentNumber(), true);
            if (!operations.saveSucceeded()) {
                event->ignore();
                return;
            }
        }
    }
    if (RecentFiles::addClosedDocument(document.Caption))
        m_main.LoadRecentFilesMenu();
    m_model->close();
    event->accept();
}

// ---- Edit menu -------------------------------------------------------------

void frmDocument::columnRange(int &first, int &last, bool *wholeRows) const
{
    const DocumentGrid::Block block = m_grid->selectedBlock();
    if (wholeRows)
        *wholeRows = block.col == -1;
    first = block.col == -1 ? 1 : block.col;
    last = block.col == -1 ? MaxCols() : block.col2;
}

void frmDocument::rowRange(int &first, int &last, bool *wholeColumns) const
{
    const DocumentGrid::Block block = m_grid->selectedBlock();
    if (wholeColumns)
        *wholeColumns = block.row == -1;
    first = block.row == -1 ? 1 : block.row;
    last = block.row == -1 ? DataRowCnt() : block.row2;
}

void frmDocument::editCommand(const QString &command)
{
    m_delegate->commitActiveEditor();
    if (command == QLatin1String("Copy"))
        mnuEditCopy();
    else if (command == QLatin1String("Cut"))
        mnuEditCut();
    else if (command == QLatin1String("Paste"))
        mnuEditPaste();
    else if (command == QLatin1String("FillDown"))
        mnuFillDown();
    else if (command == QLatin1String("FillRight"))
        mnuFillRight();
    else if (command == QLatin1String("SelectAll"))
        mnuSelectAll();
    else if (command == QLatin1String("Delete"))
        mnuEditDelete();
    else if (command == QLatin1String("CopyExternal"))
        mnuEditCopyExternal();
    else if (command == QLatin1String("PasteExternal"))
        mnuEditPasteExternal();
    else if (command == QLatin1String("Expand"))
        mnuExpand();
    else if (command == QLatin1String("Collapse"))
        mnuCollapse();
}

void frmDocument::mnuEditCopy()
{
    int c1, c2, r1, r2;
    bool wholeRows = false, wholeColumns = false;
    columnRange(c1, c2, &wholeRows);
    rowRange(r1, r2, &wholeColumns);
    const qint64 cells = qint64(c2 - c1 + 1) * qint64(r2 - r1 + 1);
    if (cells <= 0 || cells > GridCopyBuffer::MaxCells)
        return;
    GridCopyBuffer &buffer = GridCopyBuffer::editorBuffer();
    buffer.cells.clear();
    buffer.rowCount = r2 - r1 + 1;
    buffer.columnCount = c2 - c1 + 1;
    buffer.wholeRows = wholeRows;
    buffer.wholeColumns = wholeColumns;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c)
            buffer.cells.append(GetText(c, r));
    }
}

void frmDocument::mnuEditCut()
{
    mnuEditCopy();
    mnuEditCopyExternal();
    int c1, c2, r1, r2;
    columnRange(c1, c2);
    rowRange(r1, r2);
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            // A check box has no empty state; it keeps its tick.
            if (!m_model->isCheckColumn(c))
                SetText(c, r, QString());
        }
    }
    writeBackMarkedRows();
}

void frmDocument::mnuEditPaste()
{
    const GridCopyBuffer &buffer = GridCopyBuffer::editorBuffer();
    DAutoSave = false;
    const DocumentGrid::Block block = m_grid->selectedBlock();
    const int startColumn = buffer.wholeRows ? 1 : qMax(1, block.col);
    const int startRow = buffer.wholeColumns ? 1 : qMax(1, block.row);
    int next = 0;
    for (int i = 0; i < buffer.rowCount; ++i) {
        for (int j = 0; j < buffer.columnCount; ++j) {
            // The key column is never written: SetText leaves column 1 alone.
            SetText(startColumn + j, startRow + i, buffer.cells.value(next++));
        }
        if (!writeBackMarkedRows())
            break;
    }
    DAutoSave = true;
}

void frmDocument::mnuFillDown()
{
    int c1, c2, r1, r2;
    columnRange(c1, c2);
    rowRange(r1, r2);
    DAutoSave = false;
    for (int c = c1; c <= c2; ++c) {
        const QString text = GetText(c, r1);
        for (int r = r1 + 1; r <= r2 && r <= DataRowCnt(); ++r) {
            SetText(c, r, text);
            m_model->SetCellDirtyFlag(r);
        }
    }
    writeBackMarkedRows();
    DAutoSave = true;
}

void frmDocument::mnuFillRight()
{
    int c1, c2, r1, r2;
    columnRange(c1, c2);
    rowRange(r1, r2);
    // The hidden key is no value to spread over a row's fields.
    if (c1 == 1)
        c1 = 2;
    DAutoSave = false;
    for (int r = r1; r <= r2 && r <= DataRowCnt(); ++r) {
        m_model->SetCellDirtyFlag(r);
        const QString text = GetText(c1, r);
        for (int c = c1 + 1; c <= c2; ++c)
            SetText(c, r, text);
    }
    writeBackMarkedRows();
    DAutoSave = true;
}

void frmDocument::mnuSelectAll()
{
    m_grid->selectAll();
}

void frmDocument::mnuEditDelete()
{
    const DocumentGrid::Block block = m_grid->selectedBlock();
    const int flags = platform::Msg::OkCancel | platform::Msg::Information;
    if (block.col != -1) {
        platform::MsgBox(QStringLiteral("To delete entire row(s), first select the row(s) with the "
                                        "record selector at the far left"),
                         flags);
    } else if (DataRowCnt() == 1) {
        platform::MsgBox(QStringLiteral("The file must contain at least one item."), flags);
        return;
    } else if (platform::MsgBox(QStringLiteral("This will delete the selected rows. Ok?"), flags) ==
               platform::Msg::Ok) {
        int first = block.row == -1 ? 1 : block.row;
        const int last = qMin(block.row2, DataRowCnt());
        if (first == 1 && last >= DataRowCnt())
            first = 2;
        try {
            for (int r = last; r >= first; --r)
                m_model->deleteRow(r);
        } catch (const platform::DatabaseError &error) {
            reportDatabaseError(error);
        }
        m_grid->clearSelection();
    }
    m_grid->setFocus();
}

void frmDocument::mnuEditCopyExternal()
{
    int c1, c2, r1, r2;
    columnRange(c1, c2);
    rowRange(r1, r2);
    QStringList lines;
    for (int r = r1; r <= r2; ++r) {
        QStringList cells;
        for (int c = c1; c <= c2; ++c)
            cells.append(GetText(c, r));
        lines.append(cells.join(QLatin1Char('\t')));
    }
    QApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void frmDocument::mnuEditPasteExternal()
{
    QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    const DocumentGrid::Block block = m_grid->selectedBlock();
    const int startColumn = qMax(1, block.col), startRow = qMax(1, block.row);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList cells = lines.at(i).split(QLatin1Char('\t'));
        for (int j = 0; j < cells.size(); ++j)
            SetText(startColumn + j, startRow + i, cells.at(j));
    }
    writeBackMarkedRows();
}

void frmDocument::mnuExpand()
{
    for (int r = 0; r < DataRowCnt(); ++r) {
        const int needed = m_grid->rowTextHeight(r);
        if (needed > 1.5 * m_defaultRowHeight)
            m_grid->setRowHeight(r, needed);
    }
}

void frmDocument::mnuCollapse()
{
    for (int r = 0; r < DataRowCnt(); ++r)
        m_grid->setRowHeight(r, m_defaultRowHeight);
}

} // namespace editor
