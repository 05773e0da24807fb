// The opener of the libraries loaded at run time: a library or a function that is not
// there is refused, so its layer reads no file instead of calling through a null pointer.
#include "platform/audio/alsa_library.h"
#include "platform/audio/decode/loaded_libraries.h"
#include "platform/audio/decode/sndfile_library.h"
#include "platform/audio/jack_library.h"
#include "platform/midi/rtmidi_library.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <cstring>

namespace kvx::test {
namespace {

using audio::LoadedLibraries;

TEST(LoadedLibraries, RefusesWhatIsNotThere)
{
    LoadedLibraries missing("a test library");
    const char *const none[] = { "libkvx-no-such-library.so.0" };
    EXPECT_FALSE(missing.open(none));

    LoadedLibraries libc("the C library");
    const char *const present[] = { "libc.so.6" };
    ASSERT_TRUE(libc.open(present));
    decltype(&::strlen) length = nullptr;
    ASSERT_TRUE(libc.find("strlen", length));
    EXPECT_EQ(length("show"), 4u);
    decltype(&::strlen) absent = &::strlen;
    EXPECT_FALSE(libc.find("kvx_no_such_function", absent));
    EXPECT_EQ(absent, nullptr);
}

TEST(LoadedLibraries, LibsndfileIsOpenedWithEveryFunction)
{
    const audio::SndfileLibrary *sf = audio::SndfileLibrary::get();
    ASSERT_NE(sf, nullptr);
    EXPECT_NE(sf->sf_open_virtual, nullptr);
    EXPECT_NE(sf->sf_error_number, nullptr);
    EXPECT_STREQ(sf->sf_error_number(SF_ERR_NO_ERROR), "No Error.");
}

// The audio and MIDI back ends' libraries, each opened whole and answering.
TEST(LoadedLibraries, TheAudioAndMidiLibrariesAreOpenedWithEveryFunction)
{
    const audio::JackLibrary *jack = audio::JackLibrary::get();
    ASSERT_NE(jack, nullptr);
    // The ring needs no server.
    jack_ringbuffer_t *ring = jack->jack_ringbuffer_create(64);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(jack->jack_ringbuffer_write(ring, "cue", 3), 3u);
    EXPECT_EQ(jack->jack_ringbuffer_read_space(ring), 3u);
    jack->jack_ringbuffer_free(ring);

    const audio::AlsaLibrary *alsa = audio::AlsaLibrary::get();
    ASSERT_NE(alsa, nullptr);
    snd_pcm_t *pcm = nullptr;
    ASSERT_EQ(alsa->snd_pcm_open(&pcm, "null", SND_PCM_STREAM_PLAYBACK, 0), 0);
    EXPECT_EQ(alsa->snd_pcm_type(pcm), SND_PCM_TYPE_NULL);
    alsa->snd_pcm_close(pcm);

    const midi::RtMidiLibrary *rt = midi::RtMidiLibrary::get();
    ASSERT_NE(rt, nullptr);
    RtMidiApi apis[RTMIDI_API_NUM] {};
    const int count
        = std::clamp(rt->rtmidi_get_compiled_api(apis, RTMIDI_API_NUM), 0, int(RTMIDI_API_NUM));
    EXPECT_NE(std::find(apis, apis + count, RTMIDI_API_LINUX_ALSA), apis + count);
}

} // namespace
} // namespace kvx::test
