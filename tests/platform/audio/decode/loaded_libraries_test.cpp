// The opener of the libraries loaded at run time: a library or a function that is not
// there is refused, so its layer reads no file instead of calling through a null pointer.
#include "platform/audio/decode/loaded_libraries.h"
#include "platform/audio/decode/sndfile_library.h"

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

} // namespace
} // namespace kvx::test
