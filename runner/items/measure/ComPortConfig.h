#pragma once

#include <QString>
#include <QStringList>

namespace runner::items {

// "comport.txt" of an experiment folder: the serial port and its settings on
// line 2, then one "code,value" line for each code of the response box that
// presses a function key other than its own.
class ComPortConfig
{
public:
    ComPortConfig();

    // Reads the file; what cannot be read keeps the defaults.
    static ComPortConfig read(const QString &path);
    static ComPortConfig parse(const QStringList &lines);

    int portNumber() const { return m_portNumber; }
    // "9600,N,8,1"; empty when line 2 does not hold all five fields.
    QString settings() const { return m_settings; }
    // SerialKeyMap entry of a code from 1 to 256.
    QString mapEntry(int code) const { return code >= 1 && code <= 256 ? m_keyMap.at(code - 1) : QString(); }

    // The function key (1 to 12) that a received text presses, or 0.
    int keyFor(const QString &received) const;

    // The settings text as the serial port takes it.
    struct Line
    {
        qint32 baud = 9600;
        QChar parity = u'N';
        int dataBits = 8;
        double stopBits = 1;
    };
    static bool parseSettings(const QString &settings, Line &line);

private:
    int m_portNumber = 0;
    QString m_settings;
    QStringList m_keyMap; // SerialKeyMap, codes 1 to 256
};

} // namespace runner::items
