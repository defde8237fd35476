/* crypt_compress: compression and authenticated encryption of the game's log texts and
 * files, with a C ABI so the game binds it by name at run time.
 *
 * Texts are NUL-terminated UTF-8; output buffers receive NUL-terminated text (the unzip
 * output is bytes followed by a 0). Every entry returns the number of bytes written to its
 * output, not counting the terminating 0, or a negative CC_ERR_ code; on failure the
 * output buffer holds the empty text when it has room for it.
 *
 * Cipher texts are base64url (RFC 4648 section 5, with '=' padding) of
 * nonce (12 bytes) | ChaCha20-Poly1305 of the zlib stream of the input | tag (16 bytes),
 * the entry's purpose ("url", "content", "file") bound in as associated data. They hold no
 * quote, backslash or control character, so callers may embed them in JSON strings as is.
 *
 * The key comes from the game's settings through tool_set_key before any cipher entry. */
#ifndef CRYPT_COMPRESS_H
#define CRYPT_COMPRESS_H

#ifdef __cplusplus
extern "C" {
#endif

#define CRYPT_COMPRESS_KEY_SIZE 32

enum {
    CC_ERR_ARG = -1,   /* a null pointer, a negative size or a bad key length */
    CC_ERR_SPACE = -2, /* the output buffer is too small */
    CC_ERR_NOKEY = -3, /* tool_set_key was not called */
    CC_ERR_AUTH = -4,  /* not a cipher text of this key and purpose, or altered */
    CC_ERR_ZLIB = -5,  /* compression failed or the stream is corrupt */
    CC_ERR_IO = -6,    /* a file could not be read or written */
    CC_ERR_MEM = -7,   /* out of memory */
    CC_ERR_RANDOM = -8 /* the system gave no random bytes for a nonce */
};

int tool_init(void);
/* The 32-byte key of every cipher entry; copied. */
int tool_set_key(const unsigned char* key, int key_len);

int encrypt_file(const char* pszInfile, const char* pszOutfile);
int decrypt_file(const char* pszInfile, const char* pszOutfile);

int encrypt_url(const char* pszIn, char* pszOut, int dwMaxOutLen, char* pszOut2, int dwMaxOutLen2);
int decrypt_url(const char* pszIn, char* pszOut, int dwMaxOutLen);

int encrypt_content(const char* pszIn, unsigned int udwInLen, char* pszOut,
                    unsigned int udwMaxOutLen, char* ptmp, int dwTmpLen);
/* The input may be a text or the bytes of one; the output is the plain text. */
int decrypt_content(const char* pszIn, unsigned int udwInLen, char* pszOut,
                    unsigned int udwMaxOutLen, char* ptmp, int dwTmpLen);

/* zlib stream of the input as base64url text, and back. */
int zip_content(const char* pszIn, unsigned int udwInLen, char* pszOut, unsigned int udwMaxOutLen);
int unzip_content(const unsigned char* pszIn, unsigned int udwInLen, unsigned char* pszOut,
                  unsigned int udwMaxOutLen);

#ifdef __cplusplus
}
#endif

#endif
