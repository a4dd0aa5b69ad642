#include "editor/shell/ClickSound.h"

#include "platform/AudioOutput.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

// Resources of a static library are registered by hand.
static void initEditorResources()
{
    Q_INIT_RESOURCE(EditorResources);
}

namespace editor {

namespace {
const QString resource = QStringLiteral(":/quillet/click.wav");
}

ClickSound::ClickSound() = default;

ClickSound::~ClickSound()
{
    delete m_effect;
}

void ClickSound::load()
{
    initEditorResources();
    QFile file(resource);
    if (file.open(QIODevice::ReadOnly))
        m_data = file.readAll();
}

void ClickSound::PlayClickSound(const QString &name)
{
    if (name != QLatin1String("CLICK") || m_data.isEmpty())
        return;
    ++m_plays;
    if (!m_effect) {
        m_effect = platform::AudioOutput::soundEffect(QUrl(QStringLiteral("qrc") + resource));
    }
    m_effect->play();
}

} // namespace editor
