/*
 * Builds small multi-page PDF documents for tests and reads and writes files as raw bytes.
 */
#include "test_pdf.hpp"

#include <fstream>
#include <sstream>

#include "pdf_writer.hpp"

namespace pagora::desktop::testing_support {

std::string make_test_pdf(int pages) {
  testing_pdf::PdfWriter pdf;
  // The catalog and page tree numbers are reserved first. Each page can then refer to its parent
  // before the tree object is written.
  const std::uint32_t catalog = pdf.reserve();
  const std::uint32_t tree = pdf.reserve();
  std::string kids;
  for (int i = 0; i < pages; ++i) {
    // The rectangle width grows with the page index (10 on the first page, 11 on the second), so
    // every page's content differs.
    const std::string content = "0 0 1 rg 20 20 " + std::to_string(10 + i) + " 100 re f";
    const std::uint32_t contents = pdf.add(testing_pdf::pdf_stream("", content));
    kids += testing_pdf::pdf_ref(pdf.add("<< /Type /Page /Parent " + testing_pdf::pdf_ref(tree) +
                                         " /MediaBox [0 0 200 300] /Contents " + testing_pdf::pdf_ref(contents) +
                                         " /Resources << >> >>")) +
            " ";
  }
  // /Count equals the number of kids added by the loop; with pages 0 the kids array is empty.
  pdf.write(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
  pdf.write(catalog, "<< /Type /Catalog /Pages " + testing_pdf::pdf_ref(tree) + " >>");
  return std::move(pdf).finish(catalog);
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string read_file(const std::filesystem::path& path) {
  // Binary mode keeps the bytes unchanged on platforms that translate line ends.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace pagora::desktop::testing_support
