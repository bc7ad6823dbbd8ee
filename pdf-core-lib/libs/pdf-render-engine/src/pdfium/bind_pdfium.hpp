// The single way to PDFium: try the local candidates, then ask the provisioner.
#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "../library_trust.hpp"
#include "bound_pdfium.hpp"

namespace pdf_render {

// Supplies a checked library file when no candidate binds, or fails with its text.
using PdfiumSupplier = std::function<std::expected<TrustedLibraryFile, std::string>()>;

// Called with a file's path after its checks and before it is loaded; tests change the file
// at that path meanwhile.
using BeforeLibraryLoad = std::function<void(const std::filesystem::path&)>;

// Tries `candidates` in order: a path whose metadata cannot be read is skipped silently; one that
// open_trusted_library refuses, or that fails to bind, is recorded as "{path}: {error}". The
// first that binds wins. Otherwise the supplier's file is bound; its failure P (or that file's
// binding failure) is the text, as "{P}; local candidates failed: {a} | {b}" when anything was
// recorded. Every file is loaded through the descriptor its checks were made on.
std::expected<BoundPdfium, std::string> bind_pdfium_from(std::span<const std::filesystem::path> candidates,
                                                         const PdfiumSupplier& supplier,
                                                         const BeforeLibraryLoad& before_load = {});

// bind_pdfium_from with this process's candidates and the provisioner from the environment.
std::expected<BoundPdfium, std::string> bind_pdfium();

}  // namespace pdf_render
