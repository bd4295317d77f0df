# The shared corpus of real movies, found beside the repository or at its usual
# place. Source it from bash after setting ROOT; `corpus_dir` prints the corpus's
# absolute path, or nothing when there is none.
corpus_dir() {
  local dir
  for dir in "$ROOT/../shared/corpus" /work/shared/corpus; do
    if [ -d "$dir/open-flash-db-movies" ]; then
      (cd "$dir" && pwd)
      return
    fi
  done
}
