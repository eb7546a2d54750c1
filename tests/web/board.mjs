// The board as the page prints it with "?board", read back from the console, and the cells
// a finger touches, for tests that play a chain.

// The last board the page printed: rows of "K-" (kind, then '-' or a power letter), row 6 first.
export const lastBoard = (lines) => {
  const all = lines.flatMap((l) => l.split("\n"));
  for (let i = all.length - 1; i >= 0; --i) {
    if (!all[i].startsWith("board ")) continue;
    const rows = all.slice(i + 1).filter((l) => /^\d \|/.test(l)).slice(0, 7);
    if (rows.length < 7) continue;
    const cells = rows.map((l) => l.split("|")[1].trim().split(/\s+/));
    const grid = []; // grid[x][y], y = 0 at the bottom
    for (let x = 0; x < 7; ++x) grid.push(cells.map((r) => r[x]).reverse());
    return grid;
  }
  return null;
};
// The longest chain of one plain kind through neighbours, eight ways.
export const longestChain = (grid) => {
  let best = [];
  const used = new Set();
  const walk = (path, kind) => {
    if (path.length > best.length) best = path.slice();
    if (best.length >= 8) return;
    const [x, y] = path[path.length - 1];
    for (let dx = -1; dx <= 1; ++dx) for (let dy = -1; dy <= 1; ++dy) {
      const nx = x + dx, ny = y + dy, key = nx * 7 + ny;
      if ((dx || dy) && nx >= 0 && ny >= 0 && nx < 7 && ny < 7 && !used.has(key) &&
          grid[nx][ny] === kind + "-") {
        used.add(key); path.push([nx, ny]); walk(path, kind); path.pop(); used.delete(key);
      }
    }
  };
  for (let x = 0; x < 7; ++x) for (let y = 0; y < 7; ++y) {
    const cell = grid[x][y];
    if (!cell.endsWith("-")) continue;
    used.add(x * 7 + y); walk([[x, y]], cell[0]); used.delete(x * 7 + y);
  }
  return best;
};
// A cell's centre in design pixels (the board at 9:16 is laid out in world units of 128 px).
export const cellAt = ([x, y]) => [(-1.98 + x * 0.658 + 2.8125) * 128, (5 - (-1.92 + y * 0.65)) * 128];

// Waits for the board of a play that has begun, drags a finger through its longest chain and
// returns the chain's length; the caller checks what it scored. beforeRelease, if given, runs
// with the finger still down on the chain's last fruit (a screenshot of the drawn chain).
export async function dragLongestChain({ page, lines, touch }, beforeRelease = async () => {}) {
  const end = Date.now() + 10000;
  while (!lastBoard(lines) && Date.now() < end) await page.waitForTimeout(100);
  const chain = longestChain(lastBoard(lines));
  if (chain.length < 3) throw new Error("no chain of three on the board");
  await page.waitForTimeout(1500); // every fruit has landed
  await touch("touchStart", ...cellAt(chain[0]));
  for (const cell of chain.slice(1)) {
    await page.waitForTimeout(90);
    await touch("touchMove", ...cellAt(cell));
  }
  await page.waitForTimeout(90);
  await beforeRelease();
  await touch("touchEnd", ...cellAt(chain[chain.length - 1]));
  return chain.length;
}
