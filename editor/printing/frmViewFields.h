#pragma once

#include <QDialog>

class QListWidget;
class QListWidgetItem;

namespace editor {

class Print2;

// The column chooser: which grid columns of the target document are shown
// (and so previewed and printed).
class frmViewFields : public QDialog
{
    Q_OBJECT
public:
    explicit frmViewFields(Print2 &printing, QWidget *parent = nullptr);

    QListWidget *List1() const { return m_list; }

private:
    void itemCheck(QListWidgetItem *item);
    void ok();
    void setTick(int line, bool ticked);

    Print2 &m_printing;
    QListWidget *m_list;
    bool m_applying = false;
};

} // namespace editor
