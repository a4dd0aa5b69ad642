#pragma once

#include <QDialog>
#include <QMap>

class QLineEdit;
class QPushButton;

namespace editor {

class frmDocument;

// The row detail editor of an experiment: one grid row as nine labelled
// fields, stepping through the rows and writing the shown row back to the
// grid before it moves on or closes through its Close button.
class frmExpDetail : public QDialog
{
    Q_OBJECT
public:
    explicit frmExpDetail(frmDocument &document, QWidget *parent = nullptr);

    void GetValues(int row);
    void SetValues(int row);
    void cbFirst_Click();
    void cbPrev_Click();
    void cbNext_Click();
    void cbLast_Click();
    void cbCheck_Click();

    int DetailRow() const { return m_detailRow; }
    QLineEdit *field(int column) const { return m_fields.value(column); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct FieldInfo
    {
        int column;
        QString name, label, toolTip, labelTip, helpPage, category;
    };
    static const QList<FieldInfo> &fieldInfos();

    frmDocument &m_document;
    int m_detailRow = 1;
    QMap<int, QLineEdit *> m_fields; // by grid column
};

} // namespace editor
