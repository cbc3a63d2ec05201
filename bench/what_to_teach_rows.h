// «Чему научить?» opened on a program folder with a history of 100 MB: the
// time to read and group it, and the memory that adds.
#pragma once

namespace zorvan::bench {

void registerWhatToTeachRows();

}  // namespace zorvan::bench
