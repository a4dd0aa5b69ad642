#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;

namespace runner::items {

// The help screens that show where pixel positions fall in an item
// window's picture area: scale marks every 100 pixels down the left and
// along the top edge, in the question font, and an explanatory picture at
// top 100, left 200. Opened from the runner's Help menu, not modal; "Ok"
// closes it.
class PixelGridWindow : public QWidget
{
    Q_OBJECT

public:
    // The window covers the main window (or is maximised with it).
    void Load(const QWidget *mainWindow);

    QWidget *Picture1() const { return m_picture1; }
    QLabel *Label1(int index) const;

protected:
    PixelGridWindow(const QString &formName, const QString &caption, const QString &labelFont,
                    const QString &pictureText);
    // Closed, the window is deleted as every runner window is: with the
    // event loop, never inside a nested one.
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *m_picture1;
    QLabel *m_image1;
    QList<QLabel *> m_labels;
};

class fPixels : public PixelGridWindow
{
    Q_OBJECT

public:
    fPixels();
};

class fPixels2 : public PixelGridWindow
{
    Q_OBJECT

public:
    fPixels2();
};

} // namespace runner::items
