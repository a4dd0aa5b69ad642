#pragma once

#include "platform/ServiceSlot.h"

#include <QString>

#include <functional>

namespace runner::items {

// What the item-window framework calls in subsystems built on top of it:
// the media items' video player, the probe task, the port and serial
// markers and the response workbook (the preference loader is reached
// through SessionShell). Each of those libraries installs its
// implementation at start-up; a call without one installed is logged as a
// wiring fault and does nothing.
class FrameworkServices : public platform::ServiceSlot<FrameworkServices>
{
public:
    virtual ~FrameworkServices() = default;

    // ---- Session engine (the session window and its module) ----
    virtual void ShowBackgroundFile(const QString &file, qint16 &left, qint16 &top, qint16 &width, qint16 &height);
    virtual void PlayBackgroundSound(const QString &file);
    // Right arrow with Ctrl, Alt+Shift or Ctrl+Alt, on ActiveItemForm.
    virtual void HandleExperimenterKeys(int &keyCode, int &shift);
    virtual void NextQuestion();
    virtual void NextFile();
    // Shows the session window again (not modal) before an item window closes.
    virtual void ShowSessionWindow();

    // ---- Item windows of later subsystems and devices ----
    // The background video of the current item or file entry on ActiveItemForm.
    virtual void PlayItemVideo();
    virtual void StartProbe(qint16 probeSet);
    // Parallel-port marker: value to port; 0 again after durationMs when above 0.
    virtual void SendTTL(qint16 port, qint16 value, double durationMs);
    // Sends a text on the open serial port.
    virtual void MSC_Send(QString &text);
    // The response workbook's own item-text tags (while it is in use).
    virtual void ReplaceTextXLS(QString &text);
    // The same in a web page's text: the values are HTML-escaped.
    virtual void ReplaceTextXLSInPage(QString &text);

    // The media library's player behind PlayItemVideo, installed at start-up.
    static void setItemVideoPlayer(std::function<void()> player);

    // instance() and setInstance() come from ServiceSlot; while nothing is
    // installed, instance() answers fallback(): services that log each call as a wiring fault.
    static FrameworkServices &fallback();
};

} // namespace runner::items
