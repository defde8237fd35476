/*
 * Compresses data with zlib, encrypts it with ChaCha20-Poly1305 under one process-wide key and,
 * for text, encodes it as base64url; the opposite calls undo these steps in reverse order. The
 * core is seal and open_sealed, where a purpose string ties each result to files, URLs or content.
 * tool_set_key must succeed before anything is encrypted or decrypted, while zip_content and
 * unzip_content use no key. Compression and text inflation share per-thread zlib streams, and
 * decrypt_file inflates through a stream of its own. Entry points that produce data return a byte
 * count or an error code, which the code tests as negative.
 */
#include "crypt_compress.h"

#include <nettle/base64.h>
#include <nettle/chacha-poly1305.h>
#include <nettle/memops.h>
#include <sys/random.h>
#include <zlib.h>

#include <errno.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#define EXPORT __attribute__((visibility("default")))

// A sealed buffer has 12 nonce bytes in front and 16 tag bytes behind, so it is 28 bytes longer
// than the compressed data.
#define NONCE_SIZE CHACHA_POLY1305_NONCE_SIZE
#define TAG_SIZE CHACHA_POLY1305_DIGEST_SIZE
/* Files larger than this are refused rather than read into memory whole. */
#define MAX_FILE_SIZE (256L * 1024 * 1024)

// Four bytes with no terminating 0, so they are compared with memcmp. Changing them makes
// decrypt_file reject files written before with CC_ERR_AUTH.
static const char kFileMagic[4] = {'G', 'H', 'C', '1'};

// Shared by all threads without a lock: set the key before other threads begin to seal or open.
static uint8_t g_key[CRYPT_COMPRESS_KEY_SIZE];
static int g_have_key = 0;

/* ---- small helpers ------------------------------------------------------------------- */

static void clear_text(char* out, size_t max) {
    if (out != NULL && max > 0) out[0] = '\0';
}

static int fill_random(uint8_t* buf, size_t n) {
    while (n > 0) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // advances by what arrived and retries on EINTR.
        const ssize_t got = getrandom(buf, n, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return CC_ERR_RANDOM;
        }
        buf += got;
        n -= (size_t)got;
    }
    return 0;
}

/* Each thread keeps one compressor and one decompressor and resets them between calls:
 * setting a zlib stream up costs far more than compressing a log record with it. */
struct streams {
    z_stream deflate;
    z_stream inflate;
    // These flags say which streams have been set up. calloc starts them at 0, and free_streams
    // ends only the streams whose flag is set.
    int has_deflate;
    int has_inflate;
    int deflate_level;
};

static pthread_key_t g_streams_key;
static pthread_once_t g_streams_once = PTHREAD_ONCE_INIT;

static void free_streams(void* p) {
    struct streams* s = p;
    if (s->has_deflate) deflateEnd(&s->deflate);
    if (s->has_inflate) inflateEnd(&s->inflate);
    free(s);
}

static int g_streams_key_made = 0;

static void make_streams_key(void) {
    // If no key can be made the flag stays 0, thread_streams returns NULL and callers report
    // CC_ERR_ZLIB.
    g_streams_key_made = pthread_key_create(&g_streams_key, free_streams) == 0;
}

static struct streams* thread_streams(void) {
    pthread_once(&g_streams_once, make_streams_key);
    if (!g_streams_key_made) return NULL;
    struct streams* s = pthread_getspecific(g_streams_key);
    if (s == NULL) {
        // Zeroed memory also gives both z_streams null allocator fields, which zlib reads as a
        // request for its default allocator.
        s = calloc(1, sizeof *s);
        if (s == NULL || pthread_setspecific(g_streams_key, s) != 0) {
            free(s);
            return NULL;
        }
    }
    return s;
}

/* At exit the main thread's streams are not freed by the key's destructor. */
__attribute__((destructor)) static void free_main_streams(void) {
    if (!g_streams_key_made) return;
    struct streams* s = pthread_getspecific(g_streams_key);
    if (s != NULL) {
        // The slot is emptied before the block is freed, so no later lookup on this thread can
        // return the freed pointer.
        pthread_setspecific(g_streams_key, NULL);
        free_streams(s);
    }
}

/* Below this size a text is stored, not compressed: building a block's Huffman codes costs
 * about 15 µs whatever the input, while a log record of a few hundred bytes shrinks by only
 * a sixth. The output is a zlib stream either way. */
#define STORE_BELOW 1024

static z_stream* reset_deflater(size_t n) {
    struct streams* s = thread_streams();
    if (s == NULL) return NULL;
    // 1023 bytes are stored at level 0, while 1024 bytes are compressed at the default level.
    const int level = n < STORE_BELOW ? 0 : Z_DEFAULT_COMPRESSION;
    if (!s->has_deflate) {
        /* A small hash (memLevel 4) suits texts of a few kilobytes and is cheap to clear. */
        if (deflateInit2(&s->deflate, level, Z_DEFLATED, 15, 4, Z_DEFAULT_STRATEGY) != Z_OK)
            return NULL;
        s->has_deflate = 1;
        s->deflate_level = level;
        return &s->deflate;
    }
    if (deflateReset(&s->deflate) != Z_OK) return NULL;
    // A reset keeps the level of the previous call, so it has to be switched when a short text
    // follows a long one or the reverse. deflate_level remembers what the stream is set to.
    if (s->deflate_level != level) {
        if (deflateParams(&s->deflate, level, Z_DEFAULT_STRATEGY) != Z_OK) return NULL;
        s->deflate_level = level;
    }
    return &s->deflate;
}

static z_stream* reset_inflater(void) {
    struct streams* s = thread_streams();
    if (s == NULL) return NULL;
    // The first use on a thread sets the stream up. Later uses reset it, which also drops the
    // state left by a corrupt or cut-off input, so one failed call does not spoil the next.
    if (!s->has_inflate) {
        if (inflateInit(&s->inflate) != Z_OK) return NULL;
        s->has_inflate = 1;
    } else if (inflateReset(&s->inflate) != Z_OK) {
        return NULL;
    }
    return &s->inflate;
}

/* zlib stream of `in`, malloc'ed. */
static int deflate_to(const uint8_t* in, size_t n, uint8_t** out, size_t* out_len) {
    z_stream* zs = reset_deflater(n);
    if (zs == NULL) return CC_ERR_ZLIB;
    // The bound depends on the stream's settings, so it is asked for after the level is chosen.
    // With that much room a single Z_FINISH call can complete the stream, and any result other
    // than Z_STREAM_END counts as failure.
    const size_t bound = deflateBound(zs, (uLong)n);
    uint8_t* buf = malloc(bound > 0 ? bound : 1);
    if (buf == NULL) return CC_ERR_MEM;
    zs->next_in = (Bytef*)in;
    zs->avail_in = (uInt)n;
    zs->next_out = buf;
    zs->avail_out = (uInt)bound;
    if (deflate(zs, Z_FINISH) != Z_STREAM_END) {
        free(buf);
        return CC_ERR_ZLIB;
    }
    *out_len = zs->total_out;
    *out = buf;
    return 0;
}

/* Inflates into out[0..max); CC_ERR_SPACE when the stream holds more than max bytes. */
static int inflate_to(const uint8_t* in, size_t n, uint8_t* out, size_t max, size_t* out_len) {
    z_stream* zs = reset_inflater();
    if (zs == NULL) return CC_ERR_ZLIB;
    zs->next_in = (Bytef*)in;
    zs->avail_in = (uInt)n;
    zs->next_out = out;
    zs->avail_out = (uInt)max;
    const int rc = inflate(zs, Z_FINISH);
    *out_len = zs->total_out;
    // The stream must end exactly where the input ends; bytes left over after it make the whole
    // input invalid.
    if (rc == Z_STREAM_END && zs->avail_in == 0) return 0;
    // A full output with the stream unfinished means the caller's buffer is too small. If room is
    // left, the input itself is cut short or corrupt.
    if (rc == Z_BUF_ERROR && zs->avail_out == 0) return CC_ERR_SPACE;
    return CC_ERR_ZLIB;
}

static size_t b64_length(size_t n) {
    // Each started group of 3 bytes becomes 4 characters: 49 bytes give 17 groups and 68
    // characters, without the closing 0.
    return BASE64_ENCODE_RAW_LENGTH(n);
}

/* base64url with padding into out (room for the text and a 0 checked by the caller). */
static size_t b64_encode(const uint8_t* in, size_t n, char* out) {
    struct base64_encode_ctx ctx;
    base64url_encode_init(&ctx);
    size_t done = base64_encode_update(&ctx, out, n, in);
    // The final call writes the one or two bytes still held in the context along with their
    // padding; without it the text would lose its end.
    done += base64_encode_final(&ctx, out + done);
    out[done] = '\0';
    return done;
}

/* Decodes base64url; *out is malloc'ed. */
static int b64_decode(const char* in, size_t n, uint8_t** out, size_t* out_len) {
    uint8_t* buf = malloc(BASE64_DECODE_LENGTH(n) + 1);
    if (buf == NULL) return CC_ERR_MEM;
    struct base64_decode_ctx ctx;
    base64url_decode_init(&ctx);
    // len goes in as the buffer's size and comes back as the number of bytes decoded.
    size_t len = BASE64_DECODE_LENGTH(n) + 1;
    // The final check catches text that stops in the middle of a group. Malformed text gets the
    // same code as a wrong tag, so callers of the decrypt functions cannot tell the two apart.
    if (!base64_decode_update(&ctx, &len, buf, n, in) || !base64_decode_final(&ctx)) {
        free(buf);
        return CC_ERR_AUTH;
    }
    *out = buf;
    *out_len = len;
    return 0;
}

/* nonce | cipher text of deflate(in) | tag, malloc'ed. */
static int seal(const char* purpose, const uint8_t* in, size_t n, uint8_t** out, size_t* out_len) {
    if (!g_have_key) return CC_ERR_NOKEY;
    uint8_t* packed = NULL;
    size_t packed_len = 0;
    // Compression has to come before encryption, since cipher text looks random and would not
    // shrink.
    int rc = deflate_to(in, n, &packed, &packed_len);
    if (rc != 0) return rc;
    // A 10-byte text is stored as a 21-byte zlib stream (2 header, 5 block header, 10 data, 4
    // checksum), so total is 12 + 21 + 16 = 49.
    const size_t total = NONCE_SIZE + packed_len + TAG_SIZE;
    uint8_t* buf = malloc(total);
    if (buf == NULL) {
        free(packed);
        return CC_ERR_MEM;
    }
    // Each message needs a fresh nonce: repeating one under the same key would break both secrecy
    // and authentication. It is not secret and travels in front of the cipher text.
    rc = fill_random(buf, NONCE_SIZE);
    if (rc == 0) {
        struct chacha_poly1305_ctx ctx;
        chacha_poly1305_set_key(&ctx, g_key);
        chacha_poly1305_set_nonce(&ctx, buf);
        // The purpose is authenticated but not stored, so text sealed as "url" fails the tag check
        // when opened as "content". It must be fed in before the data, and the digest taken last.
        chacha_poly1305_update(&ctx, strlen(purpose), (const uint8_t*)purpose);
        chacha_poly1305_encrypt(&ctx, packed_len, buf + NONCE_SIZE, packed);
        chacha_poly1305_digest(&ctx, TAG_SIZE, buf + NONCE_SIZE + packed_len);
    }
    free(packed);
    if (rc != 0) {
        free(buf);
        return rc;
    }
    *out = buf;
    *out_len = total;
    return 0;
}

/* Checks and deciphers a sealed buffer into a malloc'ed zlib stream. */
static int open_sealed(const char* purpose, const uint8_t* in, size_t n, uint8_t** packed,
                       size_t* packed_len) {
    if (!g_have_key) return CC_ERR_NOKEY;
    // Refusing short input here also keeps the unsigned subtraction below from wrapping round to a
    // huge length.
    if (n < NONCE_SIZE + TAG_SIZE) return CC_ERR_AUTH;
    const size_t len = n - NONCE_SIZE - TAG_SIZE;
    uint8_t* buf = malloc(len > 0 ? len : 1);
    if (buf == NULL) return CC_ERR_MEM;
    struct chacha_poly1305_ctx ctx;
    chacha_poly1305_set_key(&ctx, g_key);
    chacha_poly1305_set_nonce(&ctx, in);
    chacha_poly1305_update(&ctx, strlen(purpose), (const uint8_t*)purpose);
    chacha_poly1305_decrypt(&ctx, len, buf, in + NONCE_SIZE);
    uint8_t tag[TAG_SIZE];
    chacha_poly1305_digest(&ctx, TAG_SIZE, tag);
    // The plain bytes leave this function only if the tag matches; otherwise they are freed
    // unseen. memeql_sec takes the same time wherever the first difference lies.
    if (!memeql_sec(tag, in + NONCE_SIZE + len, TAG_SIZE)) {
        free(buf);
        return CC_ERR_AUTH;
    }
    *packed = buf;
    *packed_len = len;
    return 0;
}

/* Inflates into a malloc'ed buffer that grows up to MAX_FILE_SIZE. */
static int inflate_alloc(const uint8_t* in, size_t n, uint8_t** out, size_t* out_len) {
    z_stream zs;
    memset(&zs, 0, sizeof zs);
    if (inflateInit(&zs) != Z_OK) return CC_ERR_ZLIB;
    // A first guess of four times the input: 100 bytes in give 1424 bytes of room, then 2848,
    // doubling until the stream ends or the limit is reached.
    size_t cap = n * 4 + 1024;
    uint8_t* buf = NULL;
    int rc = Z_OK;
    zs.next_in = (Bytef*)in;
    zs.avail_in = (uInt)n;
    while (rc == Z_OK) {
        if (cap > (size_t)MAX_FILE_SIZE) cap = MAX_FILE_SIZE;
        uint8_t* grown = realloc(buf, cap);
        if (grown == NULL) {
            rc = Z_MEM_ERROR;
            break;
        }
        buf = grown;
        // realloc may move the buffer, so the write position is worked out again each round from
        // total_out, the bytes already produced.
        zs.next_out = buf + zs.total_out;
        zs.avail_out = (uInt)(cap - zs.total_out);
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_OK && zs.avail_out == 0) {
            // A buffer already at the limit cannot grow, so this ends the loop and the caller gets
            // CC_ERR_ZLIB.
            if (cap == (size_t)MAX_FILE_SIZE) rc = Z_BUF_ERROR;
            cap *= 2;
        } else if (rc == Z_OK) {
            rc = Z_DATA_ERROR;  // input ended before the stream did
        }
    }
    *out_len = zs.total_out;
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        free(buf);
        return rc == Z_MEM_ERROR ? CC_ERR_MEM : CC_ERR_ZLIB;
    }
    *out = buf;
    return 0;
}

/* Seals `in` and writes the base64url text into out[0..max). */
static int seal_text(const char* purpose, const uint8_t* in, size_t n, char* out, size_t max) {
    uint8_t* sealed = NULL;
    size_t sealed_len = 0;
    int rc = seal(purpose, in, n, &sealed, &sealed_len);
    // The extra 1 is for the closing 0: 49 sealed bytes need max to be at least 69. The check
    // comes before encoding because b64_encode has no limit of its own.
    if (rc == 0 && b64_length(sealed_len) + 1 > max) rc = CC_ERR_SPACE;
    if (rc == 0) rc = (int)b64_encode(sealed, sealed_len, out);
    free(sealed);
    return rc;
}

/* Opens a base64url text into out[0..max) as text (a 0 follows the plain bytes). */
static int open_text(const char* purpose, const char* in, size_t n, char* out, size_t max) {
    // Without this check, max - 1 below would wrap round to a huge size.
    if (max == 0) return CC_ERR_SPACE;
    uint8_t* sealed = NULL;
    size_t sealed_len = 0;
    int rc = b64_decode(in, n, &sealed, &sealed_len);
    uint8_t* packed = NULL;
    size_t packed_len = 0;
    if (rc == 0) rc = open_sealed(purpose, sealed, sealed_len, &packed, &packed_len);
    free(sealed);
    size_t plain_len = 0;
    // One byte is held back for the closing 0, so a plain text of exactly max bytes gives
    // CC_ERR_SPACE.
    if (rc == 0) rc = inflate_to(packed, packed_len, (uint8_t*)out, max - 1, &plain_len);
    free(packed);
    if (rc != 0) return rc;
    out[plain_len] = '\0';
    return (int)plain_len;
}

static int read_file(const char* path, uint8_t** out, size_t* out_len) {
    FILE* f = fopen(path, "rb");
    if (f == NULL) return CC_ERR_IO;
    uint8_t* buf = NULL;
    size_t len = 0, cap = 0;
    int rc = 0;
    for (;;) {
        if (len == cap) {
            cap = cap ? cap * 2 : 65536;
            // Doubling from 65536 lands exactly on 268435456, the limit, and the next doubling is
            // refused with CC_ERR_ARG.
            if ((long)cap > MAX_FILE_SIZE + 65536L) {
                rc = CC_ERR_ARG;
                break;
            }
            uint8_t* grown = realloc(buf, cap);
            if (grown == NULL) {
                rc = CC_ERR_MEM;
                break;
            }
            buf = grown;
        }
        // There is always room at this point, so a count of 0 means end of file or a read error,
        // and ferror tells which. An empty file succeeds with length 0.
        const size_t got = fread(buf + len, 1, cap - len, f);
        len += got;
        if (got == 0) {
            if (ferror(f)) rc = CC_ERR_IO;
            break;
        }
    }
    fclose(f);
    if (rc != 0) {
        free(buf);
        return rc;
    }
    *out = buf;
    *out_len = len;
    return 0;
}

/* Writes beside the target and renames over it: a failure leaves the old file intact. */
static int write_file(const char* path, const void* a, size_t a_len, const void* b, size_t b_len) {
    const size_t n = strlen(path);
    char* tmp = malloc(n + 32);
    if (tmp == NULL) return CC_ERR_MEM;
    // The process id keeps two processes writing the same target from sharing a temporary file.
    // Being in the target's directory lets rename replace the target in one step.
    snprintf(tmp, n + 32, "%s.tmp%ld", path, (long)getpid());
    FILE* f = fopen(tmp, "wb");
    int rc = f != NULL ? 0 : CC_ERR_IO;
    if (rc == 0 && (fwrite(a, 1, a_len, f) != a_len || fwrite(b, 1, b_len, f) != b_len))
        rc = CC_ERR_IO;
    // Buffered data may reach the disk only at fclose, so a full disk can first show here; its
    // result must be checked before the rename.
    if (f != NULL && fclose(f) != 0) rc = CC_ERR_IO;
    if (rc == 0 && rename(tmp, path) != 0) rc = CC_ERR_IO;
    if (rc != 0) remove(tmp);
    free(tmp);
    return rc;
}

/* ---- entry points ------------------------------------------------------------------- */

EXPORT int tool_init(void) {
    // The zlib loaded at run time must be of the major version this was built with.
    return zlibVersion()[0] == ZLIB_VERSION[0] ? 0 : CC_ERR_ZLIB;
}

EXPORT int tool_set_key(const unsigned char* key, int key_len) {
    // A refused call changes nothing, so a key set earlier stays in use.
    if (key == NULL || key_len != CRYPT_COMPRESS_KEY_SIZE) return CC_ERR_ARG;
    memcpy(g_key, key, CRYPT_COMPRESS_KEY_SIZE);
    g_have_key = 1;
    return 0;
}

EXPORT int encrypt_file(const char* pszInfile, const char* pszOutfile) {
    if (pszInfile == NULL || pszOutfile == NULL) return CC_ERR_ARG;
    if (!g_have_key) return CC_ERR_NOKEY;
    uint8_t* plain = NULL;
    size_t plain_len = 0;
    int rc = read_file(pszInfile, &plain, &plain_len);
    if (rc != 0) return rc;
    uint8_t* sealed = NULL;
    size_t sealed_len = 0;
    rc = seal("file", plain, plain_len, &sealed, &sealed_len);
    free(plain);
    // The magic and the sealed data go in as two parts, which saves copying them into one buffer.
    // The count returned covers both: a 10-byte file gives 4 + 49 = 53.
    if (rc == 0) rc = write_file(pszOutfile, kFileMagic, sizeof kFileMagic, sealed, sealed_len);
    free(sealed);
    return rc == 0 ? (int)(sizeof kFileMagic + sealed_len) : rc;
}

EXPORT int decrypt_file(const char* pszInfile, const char* pszOutfile) {
    if (pszInfile == NULL || pszOutfile == NULL) return CC_ERR_ARG;
    if (!g_have_key) return CC_ERR_NOKEY;
    uint8_t* sealed = NULL;
    size_t sealed_len = 0;
    int rc = read_file(pszInfile, &sealed, &sealed_len);
    if (rc != 0) return rc;
    // The length is tested first so that memcmp does not read past a shorter file.
    if (sealed_len < sizeof kFileMagic || memcmp(sealed, kFileMagic, sizeof kFileMagic) != 0) {
        free(sealed);
        return CC_ERR_AUTH;
    }
    uint8_t* packed = NULL;
    size_t packed_len = 0;
    rc = open_sealed("file", sealed + sizeof kFileMagic, sealed_len - sizeof kFileMagic, &packed,
                     &packed_len);
    free(sealed);
    uint8_t* plain = NULL;
    size_t plain_len = 0;
    // The plain size is not stored in the file, so the output buffer has to grow as the data is
    // inflated.
    if (rc == 0) rc = inflate_alloc(packed, packed_len, &plain, &plain_len);
    free(packed);
    if (rc == 0) rc = write_file(pszOutfile, plain, plain_len, "", 0);
    free(plain);
    return rc == 0 ? (int)plain_len : rc;
}

EXPORT int encrypt_url(const char* pszIn, char* pszOut, int dwMaxOutLen, char* pszOut2,
                       int dwMaxOutLen2) {
    (void)pszOut2;  // working memory is the library's own
    (void)dwMaxOutLen2;
    if (pszIn == NULL || pszOut == NULL || dwMaxOutLen <= 0) return CC_ERR_ARG;
    const int rc =
        seal_text("url", (const uint8_t*)pszIn, strlen(pszIn), pszOut, (size_t)dwMaxOutLen);
    // On failure the caller finds an empty string in the buffer, not whatever it held before.
    if (rc < 0) clear_text(pszOut, (size_t)dwMaxOutLen);
    return rc;
}

EXPORT int decrypt_url(const char* pszIn, char* pszOut, int dwMaxOutLen) {
    if (pszIn == NULL || pszOut == NULL || dwMaxOutLen <= 0) return CC_ERR_ARG;
    const int rc = open_text("url", pszIn, strlen(pszIn), pszOut, (size_t)dwMaxOutLen);
    if (rc < 0) clear_text(pszOut, (size_t)dwMaxOutLen);
    return rc;
}

EXPORT int encrypt_content(const char* pszIn, unsigned int udwInLen, char* pszOut,
                           unsigned int udwMaxOutLen, char* ptmp, int dwTmpLen) {
    (void)ptmp;
    (void)dwTmpLen;
    if (pszIn == NULL || pszOut == NULL) return CC_ERR_ARG;
    // The length comes from the caller, so zero bytes inside the content are kept, unlike in
    // encrypt_url, which stops at the first one.
    const int rc = seal_text("content", (const uint8_t*)pszIn, udwInLen, pszOut, udwMaxOutLen);
    if (rc < 0) clear_text(pszOut, udwMaxOutLen);
    return rc;
}

EXPORT int decrypt_content(const char* pszIn, unsigned int udwInLen, char* pszOut,
                           unsigned int udwMaxOutLen, char* ptmp, int dwTmpLen) {
    (void)ptmp;
    (void)dwTmpLen;
    if (pszIn == NULL || pszOut == NULL) return CC_ERR_ARG;
    // A text passed with its builder's length may carry trailing NULs.
    const size_t n = strnlen(pszIn, udwInLen);
    const int rc = open_text("content", pszIn, n, pszOut, udwMaxOutLen);
    // Inflating may have written part of the text before running out of room, so the result is cut
    // to an empty string.
    if (rc < 0) clear_text(pszOut, udwMaxOutLen);
    return rc;
}

EXPORT int zip_content(const char* pszIn, unsigned int udwInLen, char* pszOut,
                       unsigned int udwMaxOutLen) {
    if (pszIn == NULL || pszOut == NULL) return CC_ERR_ARG;
    uint8_t* packed = NULL;
    size_t packed_len = 0;
    int rc = deflate_to((const uint8_t*)pszIn, udwInLen, &packed, &packed_len);
    // Only compression and base64url apply here, without nonce or tag: 10 bytes pack into 21 and
    // become 28 characters, so the buffer needs 29.
    if (rc == 0 && b64_length(packed_len) + 1 > udwMaxOutLen) rc = CC_ERR_SPACE;
    if (rc == 0) rc = (int)b64_encode(packed, packed_len, pszOut);
    free(packed);
    if (rc < 0) clear_text(pszOut, udwMaxOutLen);
    return rc;
}

EXPORT int unzip_content(const unsigned char* pszIn, unsigned int udwInLen, unsigned char* pszOut,
                         unsigned int udwMaxOutLen) {
    if (pszIn == NULL || pszOut == NULL) return CC_ERR_ARG;
    if (udwMaxOutLen == 0) return CC_ERR_SPACE;
    const size_t n = strnlen((const char*)pszIn, udwInLen);
    uint8_t* packed = NULL;
    size_t packed_len = 0;
    int rc = b64_decode((const char*)pszIn, n, &packed, &packed_len);
    // Nothing is authenticated on this path, so malformed base64url is reported as bad compressed
    // data.
    if (rc == CC_ERR_AUTH) rc = CC_ERR_ZLIB;
    size_t plain_len = 0;
    if (rc == 0) rc = inflate_to(packed, packed_len, pszOut, udwMaxOutLen - 1, &plain_len);
    free(packed);
    if (rc != 0) {
        pszOut[0] = 0;
        return rc;
    }
    // Binary content may itself hold zero bytes, so the returned length and not this 0 marks where
    // it ends.
    pszOut[plain_len] = 0;
    return (int)plain_len;
}
