#include "platform/CaptureMixer.h"

#include <alsa/asoundlib.h>

#include <cstring>

namespace platform {

int CaptureMixer::prepareMicrophone()
{
    snd_mixer_t *mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0)
        return 0;
    if (snd_mixer_attach(mixer, "default") < 0 || snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 ||
        snd_mixer_load(mixer) < 0) {
        snd_mixer_close(mixer);
        return 0; // no mixer on this machine
    }
    int error = 0;
    for (snd_mixer_elem_t *elem = snd_mixer_first_elem(mixer); elem; elem = snd_mixer_elem_next(elem)) {
        const char *name = snd_mixer_selem_get_name(elem);
        const bool mic = std::strcmp(name, "Mic") == 0;
        int result = 0;
        if (mic && snd_mixer_selem_has_playback_switch(elem))
            result = snd_mixer_selem_set_playback_switch_all(elem, 0);
        if (result >= 0 && (mic || std::strcmp(name, "Capture") == 0) && snd_mixer_selem_has_capture_volume(elem)) {
            long minimum = 0;
            long maximum = 0;
            snd_mixer_selem_get_capture_volume_range(elem, &minimum, &maximum);
            result = snd_mixer_selem_set_capture_volume_all(elem, maximum);
            if (result >= 0 && snd_mixer_selem_has_capture_switch(elem))
                result = snd_mixer_selem_set_capture_switch_all(elem, 1);
        }
        if (result < 0 && error == 0)
            error = -result;
    }
    snd_mixer_close(mixer);
    return error;
}

} // namespace platform
