# The difficulty chart of a balance run: per level, the win rate and the mean stars of each
# profile, with the level's target and time on the second axis, and the points a second the
# target asks for beside those each profile scores.
#
#   gnuplot -e "csv='balance.csv'; png='balance.png'" tools/balance/chart.gp
if (!exists("csv")) csv = 'balance.csv'
if (!exists("png")) png = 'balance.png'

set terminal pngcairo size 1200,1300 font 'Sans,11' noenhanced
set output png
set datafile separator ','
set key outside right top
set grid xtics ytics lc rgb '#dddddd'
set xrange [0.5:*]
set xtics 10
set mxtics 10
# The same plot area in every panel, whether it has a second axis or not.
set lmargin at screen 0.08
set rmargin at screen 0.80

profile(p) = sprintf("< awk -F, '$2==\"%s\"' '%s'", p, csv)
# The target and time are the level's, the same in every profile's row.
level_rows = profile('expert')

set multiplot layout 3,1 title "Level balance: bots of three kinds of player on every level" font 'Sans,14'

set title 'Win rate (left) and the level''s target (right)'
set ylabel 'win rate %'
set yrange [0:105]
set y2label 'target points'
set y2tics
set y2range [0:*]
set ytics nomirror
plot profile('casual')  using 1:($4*100) with linespoints pt 7 ps 0.5 lw 2 lc rgb '#e07b39' title 'casual', \
     profile('regular') using 1:($4*100) with linespoints pt 7 ps 0.5 lw 2 lc rgb '#3c8dbc' title 'regular', \
     profile('expert')  using 1:($4*100) with linespoints pt 7 ps 0.5 lw 2 lc rgb '#2e9b50' title 'expert', \
     level_rows using 1:10 axes x1y2 with steps lw 1.5 dt 2 lc rgb '#555555' title 'target'

set title 'Mean stars (left) and the level''s time with the extra minute (right)'
set ylabel 'mean stars (0 = lost)'
set yrange [0:3.1]
set y2label 'seconds'
set y2range [0:*]
plot profile('casual')  using 1:9 with linespoints pt 7 ps 0.5 lw 2 lc rgb '#e07b39' title 'casual', \
     profile('regular') using 1:9 with linespoints pt 7 ps 0.5 lw 2 lc rgb '#3c8dbc' title 'regular', \
     profile('expert')  using 1:9 with linespoints pt 7 ps 0.5 lw 2 lc rgb '#2e9b50' title 'expert', \
     level_rows using 1:11 axes x1y2 with steps lw 1.5 dt 2 lc rgb '#555555' title 'time'

set title 'Points a second: what the target asks for, what each profile scores (mean)'
set ylabel 'points / s'
set yrange [0:*]
unset y2label
unset y2tics
set xlabel 'level'
plot profile('casual')  using 1:($12/$11) with lines lw 2 lc rgb '#e07b39' title 'casual', \
     profile('regular') using 1:($12/$11) with lines lw 2 lc rgb '#3c8dbc' title 'regular', \
     profile('expert')  using 1:($12/$11) with lines lw 2 lc rgb '#2e9b50' title 'expert', \
     level_rows using 1:($10/$11) with lines lw 2.5 dt 2 lc rgb '#222222' title 'needed (target / time)', \
     level_rows using 1:(($10+2000)/$11) with lines lw 1 dt 3 lc rgb '#888888' title '2 stars', \
     level_rows using 1:(($10+3000)/$11) with lines lw 1 dt 3 lc rgb '#444444' title '3 stars'

unset multiplot
