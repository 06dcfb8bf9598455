/*
 * Checks which error messages get a closing period in a box, and which message each I/O code or
 * exception yields. The messages themselves carry no period; errorBoxText adds it, so code 2 gives
 * "File not found", shown as "File not found."
 */
#include <gtest/gtest.h>

#include <new>

#include "platform/forms/errors.h"
#include "platform/process/exceptions.h"

namespace {

TEST(ErrorBoxText, AppendsAPeriodOnlyAfterCharactersSortingAfterIt) {
    struct Case {
        const char* message;
        const char* shown;
    } cases[] = {
        {"File not found", "File not found."},
        {"I/O error 32", "I/O error 32."},
        {"Done.", "Done."},
        {"Really!", "Really!"},    // '!' sorts before '.'
        {"a,", "a,"},              // so does ','
        {"path/", "path/."},       // '/' comes right after '.'
        {"", ""},
        {"caf\xc3\xa9", "caf\xc3\xa9."},  // bytes above 0x7F sort after '.'
    };
    // The last byte has to compare as unsigned: 0xA9 is 169, above '.' (46), but as a signed char
    // it would be -87 and get no period.
    for (const Case& c : cases) EXPECT_EQ(platform::errorBoxText(c.message), c.shown) << c.message;
}

TEST(InOutError, CarriesItsCodeAndTheMessageChosenByIt) {
    // Codes without a message of their own, 0 included, fall back to "I/O error " and the number.
    struct Case {
        int code;
        const char* message;
    } cases[] = {{2, "File not found"},        {3, "Invalid filename"},     {4, "Too many open files"},
                 {5, "File access denied"},    {100, "Read beyond end of file"}, {32, "I/O error 32"},
                 {0, "I/O error 0"}};
    for (const Case& c : cases) {
        platform::EInOutError error(c.code);
        EXPECT_EQ(error.ErrorCode, c.code);
        EXPECT_EQ(error.Message(), c.message);
    }
}

TEST(MessageOf, NamesMemoryFailuresLikeThePlatformDoes) {
    EXPECT_EQ(platform::messageOf(std::bad_alloc()), "Out of memory");
    EXPECT_EQ(platform::messageOf(platform::EOutOfMemory()), "Out of memory");
    EXPECT_EQ(platform::messageOf(platform::EInOutError(2)), "File not found");
}

}  // namespace
