#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

namespace runner::engine {

// The system keeps window geometry in twips (1/1440 inch) and item positions
// in pixels. Every conversion in the runner goes through this one helper,
// which uses the screen's real logical resolution (15 twips per pixel at
// 96 dpi) rather than a fixed factor.
class Twips
{
public:
    static constexpr double PerInch = 1440.0;
    // The design size of every item window.
    static constexpr int DesignWidth = 9600;
    static constexpr int DesignHeight = 7200;

    static double perPixelX()
    {
        if (overrideX() > 0)
            return overrideX();
        const QScreen *screen = QGuiApplication::primaryScreen();
        const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
        return dpi > 0 ? PerInch / dpi : 15.0;
    }

    static double perPixelY()
    {
        if (overrideY() > 0)
            return overrideY();
        const QScreen *screen = QGuiApplication::primaryScreen();
        const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
        return dpi > 0 ? PerInch / dpi : 15.0;
    }

    static double fromPixelsX(double pixels) { return pixels * perPixelX(); }
    static double fromPixelsY(double pixels) { return pixels * perPixelY(); }
    static int toPixelsX(double twips) { return qRound(twips / perPixelX()); }
    static int toPixelsY(double twips) { return qRound(twips / perPixelY()); }

    // Tests fix the factors to make results independent of the display;
    // 0 returns to the screen's own values.
    static void setPerPixel(double x, double y)
    {
        overrideX() = x;
        overrideY() = y;
    }

private:
    static double &overrideX()
    {
        static double value = 0;
        return value;
    }
    static double &overrideY()
    {
        static double value = 0;
        return value;
    }
};

} // namespace runner::engine
