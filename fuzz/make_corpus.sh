#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets (fuzz/corpus/<target>/) from the
# project's generators at small sizes and the README's examples. Run after a
# build in build/ (it needs the generators, region_split and circle_seek);
# the corpora it wrote are kept in the repository, so fuzzing needs no build
# in build/. Usage: fuzz/make_corpus.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bin
out=fuzz/corpus
rm -rf "$out"
# seed TARGET... : standard input becomes one seed file in each target's folder.
seed() {
  local text
  text=$(cat; printf x)
  text=${text%x}
  for target in "$@"; do
    mkdir -p "$out/$target"
    printf '%s' "$text" >"$out/$target/$(printf '%s' "$text" | sha1sum | cut -c1-16)"
  done
}

children="format_children_list root_report"
for n in 1 2 5 12; do "$bin/pathtree_maker" -n $n 1 | seed $children; done
for shape in random star deep bushy caterpillar; do
  "$bin/children_gen" -n 9 -shape $shape -root any 1 | seed $children
done
printf '4\n1 4\n1 1\n1 2\n0\n' | seed $children

trees="format_coloured_tree region_check_input region_split_tree"
for shape in random path star caterpillar binary alternating extreme; do
  for n in 1 6 15; do "$bin/tree_gen" -n $n -shape $shape -colours 3 1 | seed $trees; done
done
printf '5\n1 2 1 3 3\n1 2\n2 3\n2 4\n1 5\n' | seed $trees

scripts="format_queue_script queue_rows_script"
for shape in mixed push_pop cut_heavy join_heavy extreme; do
  "$bin/script_gen" -n 12 -initial 4 -shape $shape 1 | seed $scripts
done
printf '5 5\n10 20 30 40 50\ncut 1 2\ncut 2 1\npop\nmerge\npop\n' | seed $scripts
echo '1 3 5 pop pop' | seed $scripts

sequences="format_sequence mex_scan bitonic"
for shape in random sorted reversed equal zigzag permutation small extreme; do
  "$bin/sequence_gen" -n 8 -shape $shape -max 9 1 | seed $sequences
done
printf '4\n3 1 0 2\n' | seed $sequences
printf '5\n1 2 3 2 1\n' | seed $sequences
printf '3\n-1 -3 -2\n' | seed $sequences

for shape in random deep small large near_edge; do "$bin/circle_gen" -shape $shape 1 | seed format_circle; done
echo '3 4 10' | seed format_circle

# The judge's side: whole dialogues of both finders (their lines when every
# reply is "no"), an answer alone, the README's wrong answer.
"$bin/circle_seek" </dev/null | seed circle_judge
"$bin/circle_seek_fixed" </dev/null | seed circle_judge
printf '? 0 0\n? 3 4\n! 3 4\n' | seed circle_judge
echo '! 3.0010000001 4' | seed circle_judge
# The finders' side: replies.
printf '' | seed circle_seek
for _ in $(seq 400); do echo YES; done | seed circle_seek
for _ in $(seq 400); do echo NO; done | seed circle_seek
for _ in $(seq 200); do printf 'YES\nNO\n'; done | seed circle_seek

# region_check's OUTPUT for its fixed tree (region_check_output.cpp): the
# program's partition, one group per vertex, and a malformed one.
tree='15\n1 2 2 2 1 3 3 1 3 1 3 3 3 3 3\n9 5\n10 7\n11 6\n10 13\n11 12\n12 4\n3 1\n15 13\n3 2\n12 8\n9 14\n5 13\n3 7\n11 13\n'
printf "$tree" | "$bin/region_split" | seed region_check_output
{ echo 15; for v in $(seq 15); do echo "1 $v"; done; } | seed region_check_output
printf '1\n15 1 2 3\n' | seed region_check_output

for manifest in tasks/*/task.txt; do seed manifest <"$manifest"; done

# The reader's differential target: one byte that picks the reads (two bits
# each, low bits first: int, long long, string, string of width 3), then the
# text: the edges of formatted extraction, and a real input of each kind.
texts=('' '+' '-' '+-1' '- 5' '0x10' '1e5' '1.5' '  -0' '000000000000000000000012'
       '12345678901234567890' '12abc' '2147483647 2147483648 -2147483648 -2147483649'
       '9223372036854775807 -9223372036854775808 9223372036854775808'
       '99999999999999999999999 1' '+0 -00 7' ' \t\n\v\f\r 42 ' 'abc def' 'push 7\npop\n'
       '\377\200 9')
picks=('\100' '\125' '\252' '\344' '\033' '\330')
for i in "${!texts[@]}"; do
  printf "${picks[i % 6]}${texts[i]}" | seed token_io
done
"$bin/pathtree_maker" -n 5 1 | { printf '\100'; cat; } | seed token_io
"$bin/script_gen" -n 6 -initial 2 -shape extreme 1 | { printf '\344'; cat; } | seed token_io
