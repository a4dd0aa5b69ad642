#include "editor/printing/frmViewFields.h"

#include "docfiles/DocumentTable.h"
#include "editor/documents/DocumentGrid.h"
#include "editor/documents/DocumentGridModel.h"
#include "editor/documents/frmDocument.h"
#include "editor/printing/Print2.h"
#include "editor/shell/EditorContext.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace editor {

namespace {

constexpr int SelectAll = 0;
constexpr int DeselectAll = 1;

} // namespace

frmViewFields::frmViewFields(Print2 &printing, QWidget *parent)
    : QDialog(parent), m_printing(printing), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("frmViewFields"));
    setWindowTitle(QStringLiteral(" Select Fields to View/Print"));
    setSizeGripEnabled(true);
    m_list->setObjectName(QStringLiteral("List1"));
    auto *okButton = new QPushButton(QStringLiteral("&Ok"), this);
    okButton->setObjectName(QStringLiteral("Command1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(okButton);
    layout->addWidget(m_list, 1);
    connect(okButton, &QPushButton::clicked, this, &frmViewFields::ok);
    m_printing.addHelpKey(this);
    resize(300, 420);

    // The load: the two command lines, then one line per column from 2 on.
    frmDocument *window = m_printing.targetWindow();
    if (!window)
        return;
    m_applying = true;
    const QVector<qint16> &visible = window->record().ColumnVisible;
    auto addLine = [this](const QString &text, bool ticked) {
        auto *line = new QListWidgetItem(text, m_list);
        line->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        line->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    };
    addLine(QStringLiteral("Select All"), false);
    addLine(QStringLiteral("Deselect All"), false);
    for (int c = 2; c <= window->MaxCols(); ++c)
        addLine(window->gridModel().fieldName(c), visible.value(c - 1) != 0);
    m_applying = false;
    connect(m_list, &QListWidget::itemChanged, this, &frmViewFields::itemCheck);
}

void frmViewFields::setTick(int line, bool ticked)
{
    if (QListWidgetItem *item = m_list->item(line))
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void frmViewFields::itemCheck(QListWidgetItem *item)
{
    frmDocument *window = m_printing.targetWindow();
    if (m_applying || !window)
        return;
    QVector<qint16> &visible = window->record().ColumnVisible;
    auto setFlag = [&visible](int line, bool shown) {
        // Line i stands for grid column i, element i - 1 of the flags.
        if (line >= 2 && line - 1 < visible.size())
            visible[line - 1] = shown ? -1 : 0;
    };
    const int line = m_list->row(item);
    const bool ticked = item->checkState() == Qt::Checked;
    // The rules below tick and untick other lines; those changes are
    // applied here at once instead of each running the rules again.
    m_applying = true;
    if (line >= 2) {
        setTick(SelectAll, false);
        setTick(DeselectAll, false);
    } else if (line == SelectAll && ticked) {
        setTick(DeselectAll, false);
        for (int i = 2; i < m_list->count(); ++i) {
            setTick(i, true);
            setFlag(i, true);
        }
    } else if (line == DeselectAll && ticked) {
        setTick(SelectAll, false);
        for (int i = 2; i < m_list->count(); ++i) {
            setTick(i, false);
            setFlag(i, false);
        }
    }
    setFlag(line, ticked);
    m_applying = false;
}

void frmViewFields::ok()
{
    if (frmDocument *window = m_printing.targetWindow()) {
        const QVector<qint16> &visible = window->record().ColumnVisible;
        for (int c = 2; c <= window->MaxCols(); ++c)
            window->Spread1()->setColumnHidden(c - 1, visible.value(c - 1) == 0);
    }
    accept();
}

} // namespace editor
