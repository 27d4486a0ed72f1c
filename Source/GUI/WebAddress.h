// The only addresses the kit hands to the desktop's opener: web pages, and
// local HTML pages named by a file: address as FileAddress writes it.
#pragma once

#include <filesystem>
#include <string>

// True for an http or https address without spaces or control characters.
bool IsWebAddress(const std::string& Url);

// The file: address of an absolute path: "file://" and the path in UTF-8 with
// forward slashes (a drive path gets a leading slash), every byte outside
// letters, digits, "-._~", "/" and ":" written as %XX.
std::string FileAddress(const std::filesystem::path& AbsolutePath);

// True for a "file:///" address of an ".html" file that holds only the
// characters FileAddress writes, no %00, and no query or fragment.
bool IsPageAddress(const std::string& Url);

// What the opener accepts: a web address or a page address.
bool IsOpenableAddress(const std::string& Url);
