// The line icons of the page: 24 x 24 drawings stroked in the current text colour.
// Their size comes from the style sheet (20px inside a button, 16px inside a back button).

interface IconProps {
  strokeWidth: number;
  path: string;
}

function LineIcon({ strokeWidth, path }: IconProps) {
  return (
    <svg
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={strokeWidth}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
    >
      <path d={path} />
    </svg>
  );
}

export function PlusIcon() {
  return <LineIcon strokeWidth={2} path="M12 6v6m0 0v6m0-6h6m-6 0H6" />;
}

export function ArrowLeftIcon() {
  return <LineIcon strokeWidth={2} path="M10 19l-7-7m0 0l7-7m-7 7h18" />;
}

export function SparklesIcon() {
  return (
    <LineIcon
      strokeWidth={1.5}
      path="M9.813 15.904L9 18.75l-.813-2.846a4.5 4.5 0 00-3.09-3.09L2.25 12l2.846-.813a4.5 4.5 0 003.09-3.09L9 5.25l.813 2.846a4.5 4.5 0 003.09 3.09L15.75 12l-2.846.813a4.5 4.5 0 00-3.09 3.09zM18.259 8.715L18 9.75l-.259-1.035a3.375 3.375 0 00-2.455-2.456L14.25 6l1.036-.259a3.375 3.375 0 002.455-2.456L18 2.25l.259 1.035a3.375 3.375 0 002.456 2.456L21.75 6l-1.035.259a3.375 3.375 0 00-2.456 2.456zM16.898 20.543L16.5 21.75l-.398-1.207a3.375 3.375 0 00-2.455-2.456L12.75 18l1.207-.398a3.375 3.375 0 002.455-2.456L16.5 14.25l.398 1.207a3.375 3.375 0 002.456 2.456L20.25 18l-1.207.398a3.375 3.375 0 00-2.456 2.456z"
    />
  );
}

/** Two chain links: a response that leads to a node already there. */
export function LinkIcon() {
  return (
    <LineIcon
      strokeWidth={2}
      path="M10 13a5 5 0 007.07 0l3-3a5 5 0 00-7.07-7.07l-1.5 1.5M14 11a5 5 0 00-7.07 0l-3 3a5 5 0 007.07 7.07l1.5-1.5"
    />
  );
}
