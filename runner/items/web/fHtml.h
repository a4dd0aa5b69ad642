#pragma once

#include "runner/items/framework/ItemWindow.h"

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWebEnginePage>

class QToolBar;
#include <QWebEngineView>

namespace runner::items {

class HtmlFormBridge;

// The web-page item window: a plain page, a tracked page ("webtracker",
// one log row per page left) or a custom page (shown from copies with its
// tags replaced; submitted form fields become the item's answers and end it).
class fHtml : public ItemWindow
{
    Q_OBJECT

public:
    enum class Kind { Plain, Tracked, Custom };

    fHtml();
    ~fHtml() override;

    void Load() override;
    void Bar1_ButtonDown(const QString &button, const QString &index) override;
    // Writes the tracking row of the page being left.
    void BrowseWriteData();

    Kind kind() const { return m_kind; }
    QWebEngineView *browser() const { return m_browser; }
    QToolBar *toolbar() const { return m_toolbar; }
    QString trackingLogPath() const { return m_trackingLogPath; }
    // Page copies made for this item; they are removed when the window unloads.
    QStringList pageCopies() const { return m_copies; }

protected:
    void KeyDown(int &keyCode, int shift) override;
    void FormUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class HtmlItemPage;
    friend class HtmlFormBridge;

    bool navigationRequested(const QUrl &url, QWebEnginePage::NavigationType type, bool mainFrame);
    // A POST form of a page; true when the page may send it on.
    bool formPosted(const QString &action, const QString &body);
    bool captureFormFields(const QString &submission);
    bool isAnswerSource(const QUrl &target) const;
    void FinishWebItem();
    void finishWith(qint32 responseTime);
    void endWithMessage(const QString &message);
    void toolbarButton(const QString &key);
    QUrl pageUrl() const;
    void injectCaptureScript();
    void navigateToCopyOf(const QUrl &url);

    Kind m_kind = Kind::Plain;
    QPointer<QWebEngineView> m_browser;
    QPointer<QToolBar> m_toolbar;
    HtmlFormBridge *m_bridge = nullptr;
    bool m_toolbarShown = false;
    bool m_finished = false;
    bool m_postSent = false; // the next form navigation is a POST already captured
    bool m_firstPageShown = false;
    bool m_keyActed = false;
    ulong m_filteredKeyTime = 0;
    int m_filteredKey = 0;
    QString m_pageFile; // WebPageFile after step 6
    QUrl m_firstUrl;
    QString m_trackingLogPath;
    QString m_currentPageUrl;
    QDateTime m_pageTimeIn;
    QDateTime m_windowLoadTime;
    QStringList m_copies;
};

} // namespace runner::items
