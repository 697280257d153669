// SPDX-License-Identifier: AGPL-3.0-or-later
// Opens a PDF as pdf.js does in Firefox and Chrome, with the password given
// as typed: prints the text of its pages and exits 0, or says why it could
// not open it and exits 1.
import { readFile } from "node:fs/promises";
import { getDocument } from "pdfjs-dist/legacy/build/pdf.mjs";

const [path, password] = process.argv.slice(2);
try {
  const data = new Uint8Array(await readFile(path));
  const pdf = await getDocument({ data, password, verbosity: 0, isEvalSupported: false }).promise;
  for (let number = 1; number <= pdf.numPages; ++number) {
    const page = await pdf.getPage(number);
    const content = await page.getTextContent();
    console.log(content.items.map((item) => item.str).join(""));
  }
} catch (error) {
  console.error(`${error.name}: ${error.message}`);
  process.exit(1);
}
