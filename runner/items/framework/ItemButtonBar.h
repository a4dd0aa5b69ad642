#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QToolBar>

class QToolButton;

namespace runner::items {

// The button bar of every item window (control "Bar1"). Its buttons are not
// designed into the window: the framework describes a layout between
// StartForm and EndForm, one AddButton per button, and shows it with
// OpenForm. A definition has four comma-separated fields: 2, the bitmap file
// (looked up in BitmapPath), the button's left edge in pixels, 1.
class ItemButtonBar : public QToolBar
{
    Q_OBJECT

public:
    explicit ItemButtonBar(QWidget *parent = nullptr);

    void setBitmapPath(const QString &folder) { m_bitmapPath = folder; }
    QString BitmapPath() const { return m_bitmapPath; }

    void StartForm(const QString &layoutName);
    void AddButton(const QString &definition, const QString &name);
    void EndForm();
    void OpenForm(const QString &layoutName);

    // The per-button query the key handlers ask before Space or Backspace act:
    // 0 when the button is on the open layout, shown and usable, else 1.
    int ButtonState(const QString &name) const;

    QString openLayout() const { return m_openLayout; }
    // The definitions of a stored layout, in the order they were added.
    QStringList definitions(const QString &layoutName) const;
    QStringList buttonNames() const; // of the open layout, in the order added
    QToolButton *button(const QString &name) const;

signals:
    void ButtonDown(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Button
    {
        QString definition;
        QString name;
    };

    void clearButtons();
    void placeButtons();

    QString m_bitmapPath;
    QHash<QString, QList<Button>> m_layouts;
    QString m_building; // layout between StartForm and EndForm
    QList<Button> m_pending;
    QString m_openLayout;
    struct Shown
    {
        QPointer<QToolButton> widget;
        QString name;
        double left = 0;
    };
    QList<Shown> m_shown;
};

} // namespace runner::items
