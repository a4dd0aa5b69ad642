#pragma once

#include <QDialog>

class QLabel;

namespace editor {

// The about box: the splash picture with the editor's version over it.
// Any click or key closes it.
class frmAbout2 : public QDialog
{
    Q_OBJECT
public:
    static constexpr int PictureWidth = 475;
    static constexpr int PictureHeight = 278;

    explicit frmAbout2(QWidget *parent = nullptr);

    static QString versionText(int major, int minor, int revision);
    QLabel *lblversion() const { return m_version; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_picture;
    QLabel *m_version;
};

// Shows the about box modally.
void ShowAboutBox(QWidget *parent);

} // namespace editor
