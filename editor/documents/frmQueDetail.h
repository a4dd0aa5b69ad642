#pragma once

#include <QDialog>
#include <QMap>
#include <QTimer>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace editor {

class frmDocument;

// The item detail editor of a questionnaire: one grid row as labelled
// fields, check boxes and a scale grid of twelve points, with the item
// type's field rules from the catalogue. It steps through the rows and
// writes the shown row back to the grid before it moves on or closes
// through its Close button, which also sorts the document.
class frmQueDetail : public QDialog
{
    Q_OBJECT
public:
    explicit frmQueDetail(frmDocument &document, QWidget *parent = nullptr);

    void SetUpDetails();
    void UpdateScale();
    void GetValues(int row);
    void SetValues(int row);
    void cbNavigate_Click(int index);

    int DetailRow() const { return m_detailRow; }
    int CurrentTypeIndex() const { return m_currentTypeIndex; }
    // The point count of a parameter list: the number after its first "p".
    static double pointCount(const QString &parameters);

    // The text of field `column` (2 .. 14 but 4 and 10).
    QString fieldText(int column) const;
    void setFieldText(int column, const QString &text);
    bool isFieldEnabled(int column) const;
    QWidget *fieldWidget(int column) const { return m_fields.value(column); }
    QComboBox *pdQuestionType() const { return m_type; }
    QCheckBox *checkBox(int column) const { return m_checks.value(column); }
    QTableWidget *scaleGrid() const { return m_scale; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void setFieldOpen(int column, bool open);
    void fileNameChanged();
    void parametersLeft();
    void timerTick();
    void formClick();
    void setScaleCell(int row, int column, const QString &text);
    QString scaleText(int row, int column) const;
    void setScaleColours(int row, int column, bool open);
    void setScaleLocked(int row, int column, bool locked);
    bool isScaleLocked(int row, int column) const;
    QString helpPageOf(QObject *watched) const;

    frmDocument &m_document;
    int m_detailRow = 1;
    int m_currentTypeIndex = 0;
    QString m_typeTextOnFocus;
    QMap<int, QWidget *> m_fields;   // txtField by grid column
    QMap<int, QString> m_fieldPages; // F1 page by grid column
    QMap<int, QCheckBox *> m_checks; // by grid column 15, 16, 17, 54
    QComboBox *m_type;
    QTableWidget *m_scale;
    QMap<int, QPushButton *> m_navigate;
    QTimer m_timer; // Timer1
};

} // namespace editor
