#pragma once
// MD5 digests and RSA signature checks (OpenSSL libcrypto).
#include <string>
#include <string_view>

#include "engine/codecs/Bytes.h"

namespace engine {

// Lowercase hexadecimal MD5 (32 characters).
std::string md5Hex(ByteView bytes);
inline std::string md5Hex(std::string_view text) { return md5Hex(asBytes(text)); }

// Lowercase hexadecimal of any bytes.
std::string hexLower(ByteView bytes);

// RSA PKCS#1 v1.5 signature check over SHA-256 of `message`. The key is the big-endian modulus and
// exponent. Any failure (bad key, bad signature) is false.
bool rsaVerifySha256(ByteView message, ByteView signature, ByteView modulus, ByteView exponent);

// The same with the key in the XML `RSAKeyValue` form (Base64 `Modulus` and `Exponent`) and the
// signature in Base64.
bool rsaVerifySha256Xml(ByteView message, std::string_view signatureBase64, std::string_view keyXml);

}  // namespace engine
