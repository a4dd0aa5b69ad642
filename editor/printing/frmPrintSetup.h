#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace editor {

class Print2;

// The page setup: margins and orientation of the target grid, the
// preview's zoom and the way to the column chooser.
class frmPrintSetup : public QDialog
{
    Q_OBJECT
public:
    explicit frmPrintSetup(Print2 &printing, QWidget *parent = nullptr);

    // Margin box i: 0 left, 1 right, 2 top, 3 bottom.
    QLineEdit *pagemargin(int index) const { return m_margins[index]; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ok();
    void preview();

    Print2 &m_printing;
    QRadioButton *m_portrait, *m_landscape;
    QLineEdit *m_margins[4];
    QComboBox *m_zoom;
};

} // namespace editor
