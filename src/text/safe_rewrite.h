// Rewriting a whole data file so that a crash or a full disk leaves either the
// old file or the new one, never a truncated one: the new text goes to a
// temporary file in the same folder, which is then renamed over the old file.
#pragma once

#include <chrono>
#include <filesystem>
#include <string_view>

#include "text/host_file.h"
#include "text/text_file.h"

namespace zorvan {

enum class Durability {
  // Flush the temporary file to the disk before the rename: for files that
  // hold what the person taught.
  flushToDisk,
  // Skip the flush: for files rewritten on every turn, where speed matters
  // more and the rename alone still keeps the old file whole.
  skipFlush,
};

// Replaces the file at path (host form, see hostPath) with text, written in
// text mode. The new file keeps the old one's permission bits and, where the
// system allows, its owner. A link is written through, replaced or left
// alone as writeTarget says for the rule; a file the person may not write is
// left as it is.
//
// In a folder where the person may not create files but may write the data
// file (a folder shared by several people), the file is written in place
// instead (host::overwriteInPlace): a kill leaves the old text or the new
// one, perhaps followed by white space, as long as the file fits in 4 KiB;
// a larger one may be left a mixture of old and new. A link that the rule
// replaces is never written in place: nothing is written then. A file that
// must never be left a mixture uses replaceFile instead.
//
// Returns false, leaving the old file as it was, when anything fails; the
// temporary file is removed then.
bool rewriteFile(std::string_view path, std::string_view text, Durability durability,
                 LinkRule rule = LinkRule::followSameName);

// rewriteFile without the in-place write: noTemporary, with nothing changed,
// where the folder does not let the person create the temporary file or
// replace the file with it; failed when the file must not be written
// (writeTarget) or anything else fails.
host::Replace replaceFile(std::string_view path, std::string_view text, Durability durability,
                          LinkRule rule = LinkRule::followSameName);

// Whether replaceFile could replace the file at path now, as far as the
// folder tells: the temporary file is made and removed again (host::
// mayReplace). failed when the file must not be written (writeTarget).
host::Replace mayReplaceFile(std::string_view path, LinkRule rule = LinkRule::followSameName);

// Replaces target, a symbolic link or a file with other names, by a regular
// file of its own holding bytes (on disk form) added to what it held: a
// symbolic link's file starts empty, as what it led to is none of this
// folder's; a file with other names is copied first. The other names and
// what a link led to keep their bytes. False, with nothing changed, when the
// folder does not let the person create the new file or anything fails.
bool appendToOwnCopy(const std::filesystem::path& target, std::string_view bytes);

// The step of rewriteFile that does the writing: target is the file that
// writeTarget gave, bytes are what it holds on disk afterwards (no line-end
// conversion). noTemporary when the folder does not let the person create
// the temporary file; nothing is changed then.
host::Replace replaceFileBytes(const std::filesystem::path& target, std::string_view bytes,
                               Durability durability);

// Temporary files that a killed rewrite of one of these data files left
// behind are removed when their last change is older than this; a younger
// one may belong to another copy of the program rewriting right now.
inline constexpr std::chrono::minutes kStaleTemporaryAge{10};

// Removes the temporary files of rewriteFile beside the data file at path
// (beside the file a link leads to when the rule follows it, as rewriteFile
// writes there) whose last change is older than maxAge. Touches no other
// name and no link.
void removeStaleTemporaries(std::string_view path, std::chrono::seconds maxAge,
                            LinkRule rule = LinkRule::followSameName);

}  // namespace zorvan
