'use strict';
// Times the npm package `pathfinding` (its A* finder, no diagonal moves) on a grid file
// written by bench_path_finding_npm, from corner (0, 0) to the far corner.
//
//   node astar.js GRID_FILE REPETITIONS
//
// Grid file: "W H", then H lines of W characters, '1' a blocked cell, row y = 0 first.
// Prints one line: "npm ms_mean=<mean> ms_best=<best> cells=<path length>". The grid is
// cloned before each timed search, since the finder marks the grid it walks.
const fs = require('fs');
const PF = require('pathfinding');

const [file, repsText] = process.argv.slice(2);
const lines = fs.readFileSync(file, 'utf8').split('\n');
const [width, height] = lines[0].trim().split(/\s+/).map(Number);
const matrix = [];
for (let y = 0; y < height; y++) {
  const text = lines[1 + y];
  const row = new Array(width);
  for (let x = 0; x < width; x++) row[x] = text.charCodeAt(x) === 49 ? 1 : 0;
  matrix.push(row);
}
const grid = new PF.Grid(width, height, matrix);
const finder = new PF.AStarFinder({ diagonalMovement: PF.DiagonalMovement.Never });
const reps = Math.max(1, Number(repsText || 10));

let path = finder.findPath(0, 0, width - 1, height - 1, grid.clone());  // warm-up
let total = 0;
let best = Infinity;
for (let i = 0; i < reps; i++) {
  const g = grid.clone();
  const t0 = process.hrtime.bigint();
  path = finder.findPath(0, 0, width - 1, height - 1, g);
  const ms = Number(process.hrtime.bigint() - t0) / 1e6;
  total += ms;
  best = Math.min(best, ms);
}
console.log(`npm ms_mean=${(total / reps).toFixed(4)} ms_best=${best.toFixed(4)} cells=${path.length}`);
