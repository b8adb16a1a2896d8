#pragma once
// A quick look into a compound document (the container of legacy workbooks and
// of password-protected Office Open XML packages) without reading its streams.
#include <string>

namespace dodedir::io {

// True when the directory of the compound document at path names a stream
// "EncryptedPackage": an encrypted .xlsx/.xlsm/.xlsb. A damaged directory reads as false.
bool compound_has_encrypted_package(const std::string& path);

}  // namespace dodedir::io
