#include "platform/desktop/components/password_store.h"

#include "platform/registry.h"

#include <crypt.h>
#include <cstdlib>
#include <cstring>

namespace {

const char kDesktopKey[] = "Control Panel\\desktop";
const char kSwitchValue[] = "ScreenSaveUsePassword";
const char kHashValue[] = "ScreenSavePasswordHash";
constexpr unsigned kHashCapacity = CRYPT_OUTPUT_SIZE;
static_assert(kMaxPasswordBytes < CRYPT_MAX_PASSPHRASE_SIZE, "the hashing refuses longer passwords");

// Reads the stored hash into `hash` (terminated); 1 when one is stored.
int readHash(char* hash) {
    RegKey key;
    if (!platRegCreateKey(kRegCurrentUser, kDesktopKey, &key)) return 0;
    uint32_t length = kHashCapacity - 1;
    uint32_t type = 0;
    int found = platRegQueryValue(key, kHashValue, &type, (uint8_t*)hash, &length) && type == REG_SZ && length > 0;
    platRegCloseKey(key);
    hash[found ? length : 0] = '\0';
    return found && memchr(hash, '\0', length) == nullptr;
}

// Compares two hash strings in time that depends only on their lengths.
int sameHash(const char* a, const char* b) {
    size_t lengthA = strlen(a);
    size_t lengthB = strlen(b);
    unsigned char difference = lengthA == lengthB ? 0 : 1;
    size_t n = lengthA < lengthB ? lengthA : lengthB;
    for (size_t i = 0; i < n; ++i) difference |= (unsigned char)(a[i] ^ b[i]);
    return difference == 0;
}

// The hash of `password` under `setting` (a salt or a stored hash) into out.
int hashPassword(const char* password, const char* setting, char* out) {
    crypt_data* work = (crypt_data*)calloc(1, sizeof(crypt_data));
    if (!work) return 0;
    const char* hashed = crypt_r(password, setting, work);
    int ok = hashed && hashed[0] != '*' && strlen(hashed) < kHashCapacity;
    if (ok) strcpy(out, hashed);
    explicit_bzero(work, sizeof(crypt_data));  // it held the password
    free(work);
    return ok;
}

int storeValues(const char* hash, uint32_t switchOn) {
    RegKey key;
    if (!platRegCreateKey(kRegCurrentUser, kDesktopKey, &key)) return 0;
    const uint8_t switchBytes[4] = {(uint8_t)switchOn, 0, 0, 0};
    int ok;
    // Set: the hash before the switch. Clear: the switch before the hash. A
    // crash in between never leaves the switch on without a hash to check.
    if (switchOn) {
        ok = platRegSetValue(key, kHashValue, REG_SZ, (const uint8_t*)hash, (uint32_t)strlen(hash)) &&
             platRegSetValue(key, kSwitchValue, REG_DWORD, switchBytes, 4);
    } else {
        ok = platRegSetValue(key, kSwitchValue, REG_DWORD, switchBytes, 4) &&
             platRegSetValue(key, kHashValue, REG_SZ, (const uint8_t*)"", 0);
    }
    platRegCloseKey(key);
    return ok;
}

}  // namespace

int screenSaverPasswordSet() {
    char hash[kHashCapacity];
    return readHash(hash);
}

int verifyScreenSaverPassword(const char* password) {
    char stored[kHashCapacity];
    char computed[kHashCapacity];
    if (!password || !readHash(stored) || !hashPassword(password, stored, computed)) return 0;
    return sameHash(stored, computed);
}

int changeScreenSaverPasswordHash(const char* oldPassword, const char* newPassword) {
    if (!oldPassword || !newPassword) return PasswordStoreFailed;
    if (screenSaverPasswordSet() && !verifyScreenSaverPassword(oldPassword)) return PasswordWrongOld;
    if (newPassword[0] == '\0') return storeValues("", 0) ? PasswordChanged : PasswordStoreFailed;
    if (strlen(newPassword) > kMaxPasswordBytes) return PasswordTooLong;
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    char hash[kHashCapacity];
    // yescrypt at the library's default cost, salted from the system's
    // random source.
    if (!crypt_gensalt_rn("$y$", 0, nullptr, 0, salt, sizeof salt) || !hashPassword(newPassword, salt, hash))
        return PasswordStoreFailed;
    return storeValues(hash, 1) ? PasswordChanged : PasswordStoreFailed;
}
