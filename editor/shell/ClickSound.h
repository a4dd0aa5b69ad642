#pragma once

#include <QByteArray>
#include <QString>

class QSoundEffect;

namespace editor {

// The editor's own click (the resource "CLICK"), kept in memory from the
// main window's load and played asynchronously by the command bar.
class ClickSound
{
public:
    ClickSound();
    ~ClickSound();
    ClickSound(const ClickSound &) = delete;
    ClickSound &operator=(const ClickSound &) = delete;

    // Reads the sound into memory (ClickWaveData).
    void load();
    const QByteArray &ClickWaveData() const { return m_data; }

    // Plays the click when the name is exactly "CLICK"; any other name does
    // nothing. Returns at once; a sound that cannot be played stays silent.
    void PlayClickSound(const QString &name);
    int playCount() const { return m_plays; }

private:
    QByteArray m_data;
    QSoundEffect *m_effect = nullptr;
    int m_plays = 0;
};

} // namespace editor
