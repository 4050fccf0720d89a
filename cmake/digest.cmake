# A compiler cache does not see what .incbin reads, so an embedding source includes the file's digest as well.
file(SHA256 ${INPUT} digest)
file(WRITE ${OUTPUT} "static_assert(true, \"${digest}\");\n")
