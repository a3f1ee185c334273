#pragma once
// Run at start-up before anything reads the catalogue.
namespace dos {
class Dos;
}

namespace catalogue {

// Finishes a replacement of the catalogue or volume file that a crash cut
// between deleting the old file and renaming the new one, then removes
// leftovers of replacements that never reached the delete.
void RecoverCatalogueFiles(dos::Dos& dos);

}  // namespace catalogue
